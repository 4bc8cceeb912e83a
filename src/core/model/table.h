#pragma once

#include "core/model/error.h"

#include <QList>
#include <QString>

#include <array>

namespace torvane {

// A fixed-size array indexed from 1, as the project tables count.
template <typename T, int N>
class Array1 {
public:
    static constexpr int size = N;
    T &operator[](int i)
    {
        check(i);
        return m_items[static_cast<size_t>(i - 1)];
    }
    const T &operator[](int i) const
    {
        check(i);
        return m_items[static_cast<size_t>(i - 1)];
    }
    void fill(const T &value) { m_items.fill(value); }
    bool operator==(const Array1 &) const = default;

private:
    static void check(int i)
    {
        if (i < 1 || i > N)
            throw Error(QStringLiteral("Номер %1 вне диапазона 1..%2").arg(i).arg(N));
    }
    std::array<T, N> m_items{};
};

// A growing table indexed from 1 with a fixed capacity. Memory follows the
// number of entries; nothing is ever written past the capacity.
template <typename T, int Capacity>
class Table {
public:
    static constexpr int capacity = Capacity;

    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    bool isFull() const { return count() >= Capacity; }
    bool contains(int i) const { return i >= 1 && i <= count(); }

    T &operator[](int i)
    {
        check(i);
        return m_items[i - 1];
    }
    const T &operator[](int i) const
    {
        check(i);
        return m_items[i - 1];
    }

    // Adds an entry at number count() + 1. Throws Error with `whatFull` when the
    // table already holds Capacity entries.
    T &append(T item, const QString &whatFull)
    {
        if (isFull())
            throw Error(whatFull);
        m_items.append(std::move(item));
        return m_items.last();
    }

    // Sets the number of entries; new entries are default records.
    void resize(int n, const QString &whatFull)
    {
        if (n < 0 || n > Capacity)
            throw Error(whatFull);
        m_items.resize(n);
    }

    void clear() { m_items.clear(); }

    // Removes entry i (1..count()); later entries move down by one.
    void remove(int i)
    {
        check(i);
        m_items.removeAt(i - 1);
    }
    // Moves entry `from` to position `to` (both 1..count()).
    void move(int from, int to)
    {
        check(from);
        check(to);
        m_items.move(from - 1, to - 1);
    }

    bool operator==(const Table &other) const { return m_items == other.m_items; }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void check(int i) const
    {
        if (i < 1 || i > count())
            throw Error(QStringLiteral("Номер %1 вне диапазона 1..%2").arg(i).arg(count()));
    }
    QList<T> m_items;
};

} // namespace torvane
