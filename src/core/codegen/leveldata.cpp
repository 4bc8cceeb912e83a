/*
 * Builds the data class Etap<n>data.java of one level as Windows-1251 bytes: one Java declaration
 * per line, each ending in CR LF, and a closing "}". levelDataClass() walks the placed actives,
 * placed backgrounds, texts, bars and the optional interface layout. It builds each table as a
 * std::string of elements that each end in ",", and lists each distinct picture once in
 * result.pictures. Picture names, kind references and strings are checked on the way, and a fault
 * throws Error naming the file and place. Tables too large for the constructor go through
 * packedIfLarge(). hudLoadMethod() writes the method that reads the layout fields back from the
 * data class.
 */
#include "core/codegen/leveldata.h"

#include "core/model/filenames.h"
#include "core/model/numbers.h"
#include "core/model/textfile.h"

#include <QFileInfo>
#include <QSet>

#include <charconv>
#include <string>
#include <vector>

namespace torvane {

namespace {

// Declarations are built in std::string: appending element by element to it is
// several times faster than to QByteArray, which matters for the tile maps.
void appendInt(std::string &out, int value)
{
    // Sixteen bytes hold the sign and digits of any int, which take at most 11 characters.
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

// Appends `value` and "," as one list element.
void element(std::string &out, int value)
{
    // The end given to to_chars stops one byte short, so the ',' written after the digits always
    // has room.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, value);
    *r.ptr++ = ',';
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

// Appends the cells of a tile map as list elements, through a block buffer.
void appendCells(std::string &out, const BackgroundKind &kind)
{
    // The buffer is flushed whenever fewer than 16 bytes remain. That leaves room for any int and
    // its ',' before to_chars is called again.
    char buf[4096];
    size_t n = 0;
    // When the cells vector holds at least rows*columns entries, it is read directly in row-major
    // order; otherwise each cell goes through kind.cell(r, c). With no rows or columns nothing is
    // written, so the map is "{}".
    const bool whole = kind.rows > 0 && kind.columns > 0 && kind.cells.size() >= qsizetype(kind.rows) * kind.columns;
    for (int r = 1; r <= kind.rows; ++r) {
        for (int c = 1; c <= kind.columns; ++c) {
            if (n > sizeof buf - 16) {
                out.append(buf, n);
                n = 0;
            }
            // For example, with 3 columns, cell (2,1) is at index (2-1)*3+0 = 3.
            const int v = whole ? kind.cells[qsizetype(r - 1) * kind.columns + (c - 1)] : kind.cell(r, c);
            char *end = std::to_chars(buf + n, buf + sizeof buf, v).ptr;
            *end++ = ',';
            n = static_cast<size_t>(end - buf);
        }
    }
    out.append(buf, n);
}

// Picture names go into Java strings without escaping. For that reason quotes, backslashes,
// control characters, DEL and Unicode line and paragraph separators are refused here.
bool fitsJavaLiteral(QChar c)
{
    return c != QLatin1Char('"') && c != QLatin1Char('\\') && c.unicode() >= 32 && c.unicode() != 127
        && c.category() != QChar::Separator_Line && c.category() != QChar::Separator_Paragraph;
}

// Frame table of one animation mode: per direction, per placed active, the
// frames of the six slots counted from 0, empty slots dropped.
std::string frameTable(const char *prefix, const std::vector<const ActiveKind *> &kinds, int mode)
{
    // The result is one list per direction, and inside it one list per placed active (not per
    // kind). Each inner list holds the frame numbers of the slots that have one (v >= 1), minus 1.
    // For example, slots holding 3, 0 and 5 give "{2,4,}".
    std::string out(prefix);
    for (int d = 1; d <= limits::directions; ++d) {
        out += '{';
        for (const ActiveKind *kind : kinds) {
            out += '{';
            for (int s = 1; s <= limits::animationSlots; ++s) {
                const int v = kind->animation.at(s, d, mode);
                if (v >= 1)
                    element(out, v - 1);
            }
            out += "},";
        }
        out += "},";
    }
    out += "};";
    return out;
}

// Bytes of constructor code an initialiser list takes at most: every element
// and every inner list is followed by ",".
int initialiserCost(const std::string &decl)
{
    // For example, "{{1,2,},}" has 3 commas and 2 opening braces, so its cost is 3*8 + 2*4 = 32.
    int commas = 0, braces = 0;
    for (char c : decl) {
        commas += c == ',';
        braces += c == '{';
    }
    return commas * 8 + braces * 4;
}

// A table whose initialiser would take too much of the data class's
// constructor (one method holds at most 64 KB of code) is written as the text
// of its initialiser, in string constants of at most 30000 characters, which
// the game reads at level start: "int[][]pole=MyGameCanvas.Level.ints2(new
// String[]{"{{1,2,},",...});".
constexpr int kPackAbove = 6000;

std::string packedIfLarge(const std::string &decl)
{
    // Tables at or under the limit are returned unchanged, so small levels keep plain
    // initialisers.
    if (initialiserCost(decl) <= kPackAbove)
        return decl;
    // The '[' count before '=' is the table's dimension. "int[][]pole=" gives 2, so the call is
    // ints2, while a one-dimensional table calls plain "ints".
    const size_t eq = decl.find('=');
    int depth = 0;
    for (size_t i = 0; i < eq; ++i)
        depth += decl[i] == '[';
    // The body runs from just after '=' to just before the final ';', so it keeps the outer braces
    // of the initialiser.
    const std::string body = decl.substr(eq + 1, decl.size() - eq - 2);
    std::string out = decl.substr(0, eq + 1) + "MyGameCanvas.Level.ints";
    if (depth > 1)
        out += std::to_string(depth);
    out += "(new String[]{";
    constexpr size_t part = 30000;
    // The bodies passed here hold only integers, commas and braces, so the chunks need no
    // escaping. A 65000-character body gives three constants of 30000, 30000 and 5000 characters.
    for (size_t i = 0; i < body.size(); i += part)
        out += '"' + body.substr(i, part) + "\",";
    out += "});";
    return out;
}

// A Java string literal of `text`: quotes, backslashes and control characters
// escaped (octal, since a \u escape of a line end would end the line).
std::string javaString(const QString &text, const QString &where)
{
    // Escaping comes first and encoding second. A tab (code 9), for example, becomes "\011" before
    // the text is encoded to Windows-1251.
    QString quoted;
    for (QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\') + c;
        else if (c.unicode() < 32 || c.unicode() == 127)
            quoted += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
        else
            quoted += c;
    }
    try {
        // A character that Windows-1251 cannot hold makes encode1251 throw. Its message is
        // re-thrown with `where` appended, so the designer sees which text failed.
        return '"' + encode1251(quoted).toStdString() + '"';
    } catch (const Error &e) {
        throw Error(QStringLiteral("%1 (%2)").arg(e.message(), where));
    }
}

void element(std::string &out, bool value)
{
    // This overload writes Java boolean elements. element(std::string&, int) is the one used for
    // numbers.
    out += value ? "true," : "false,";
}

// The soft keys that open the pause menu: those no key condition of the level names.
std::string softKeys(const Level &level)
{
    // used[0] is the left soft key (-6) and used[1] the right one (-7). A key that any event
    // condition tests, in either spelling, is left out. For example, a condition containing
    // "keyCode1==-6" gives "int[]soft_keys={-7,};", and a level that tests both keys gives an
    // empty list.
    bool used[2] = {false, false};
    for (const EventRow &row : level.events) {
        if (row.kind != QLatin1String("event"))
            continue;
        used[0] |= row.condition.contains(QLatin1String("keyCode1==-6")) || row.condition.contains(QLatin1String("dbkey==ls"));
        used[1] |= row.condition.contains(QLatin1String("keyCode1==-7")) || row.condition.contains(QLatin1String("dbkey==rs"));
    }
    std::string out("int[]soft_keys={");
    if (!used[0])
        out += "-6,";
    if (!used[1])
        out += "-7,";
    return out + "};";
}

// The declarations of the interface layout, in their order.
constexpr const char *kHudFields[] = {"hud_band",    "hud_kind",  "hud_style", "hud_anchor",  "hud_dx",
                                      "hud_dy",      "adhud",     "hud_caption", "hud_color", "hud_font",
                                      "hud_down",    "hud_seconds", "hud_maximum", "adtitle",  "title_line"};

} // namespace

QByteArray hudLoadMethod(int n)
{
    // For n = 2 the result is "void loadHud(){hud_band=etap2data.hud_band;...}". Its order follows
    // kHudFields, which matches the order in which levelDataClass() pushes hudLines.
    const QByteArray data = "etap" + QByteArray::number(n) + "data.";
    QByteArray out("void loadHud(){");
    for (const char *field : kHudFields)
        out += QByteArray(field) + '=' + data + field + ';';
    return out + '}';
}

QString gameNameOf(const Project &project)
{
    // A project without a game name takes the last component of its folder path as the name.
    if (!project.game.name.isEmpty())
        return project.game.name;
    return QFileInfo(project.projectDir).fileName();
}

QString gamePictureName(const QString &pngName, const QString &where)
{
    // The bare-name check comes first. Only then is the extension changed to ".png", and the
    // result is checked character by character and for Windows-1251.
    if (!isBareFileName(pngName))
        throw Error(QStringLiteral("Недопустимое имя рисунка «%1»: ожидается имя файла без папки и без управляющих символов (%2)").arg(pngName, where));
    const QString name = changeExtension(pngName, QStringLiteral(".png"));
    for (QChar c : name) {
        if (!fitsJavaLiteral(c))
            throw Error(QStringLiteral("Имя рисунка «%1» содержит символ U+%2, который нельзя записать в строку Java "
                                       "как есть; переименуйте файл объекта (%3)")
                            .arg(name)
                            .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                            .arg(where));
    }
    try {
        (void)encode1251(name);
    } catch (const Error &e) {
        throw Error(QStringLiteral("%1 (%2)").arg(e.message(), where));
    }
    return name;
}

int referencedKind(const QString &kindRef, int kindCount, const QString &where)
{
    int kind = 0;
    try {
        // The reference is read as a number and rounded half to even, so "2.5" gives 2 and "3.5"
        // gives 4. Only 1..kindCount passes, so with no kinds every reference throws.
        kind = roundHalfEven(parseFloat(kindRef));
    } catch (const Error &e) {
        throw Error(QStringLiteral("%1 (%2)").arg(e.message(), where));
    }
    if (kind < 1 || kind > kindCount)
        throw Error(QStringLiteral("Объект ссылается на вид %1, а видов такого объекта в уровне %2 (%3)")
                        .arg(kind)
                        .arg(kindCount)
                        .arg(where));
    return kind;
}

LevelDataClass levelDataClass(const Project &project, int levelNumber)
{
    const Level &level = project.level(levelNumber);
    // Levels are 1-based while class names are 0-based: level 1 writes Etap0data.java.
    const int n = levelNumber - 1;
    LevelDataClass result;
    result.fileName = QStringLiteral("Etap%1data.java").arg(n);

    // `named` holds the final .png names. Each one goes into result.pictures once, keeping the
    // place where it was first met, but every use still writes its own "\"/name\"," element.
    QSet<QString> named;
    auto picture = [&](const QString &pngName, const QString &where, const QString &object) {
        const QString name = gamePictureName(pngName, where);
        if (!named.contains(name)) {
            named.insert(name);
            result.pictures.append({name, where, object});
        }
        std::string out("\"/");
        out += encode1251(name).toStdString();
        out += "\",";
        return out;
    };
    // For example, "файл Etap0data.java, уровень 1, активный объект 3"; k is 1-based.
    auto where = [&](const char *what, int k) {
        return QStringLiteral("файл %1, уровень %2, %3 %4").arg(result.fileName).arg(levelNumber).arg(QString::fromUtf8(what)).arg(k);
    };

    // Active objects.
    const int P = level.placedActives.count();
    const int K = level.activeKinds.count();
    std::vector<const ActiveKind *> activeKind;
    activeKind.reserve(static_cast<size_t>(P));
    std::string adobj("String[]adobj={"), tileWidthob("int[]tileWidthob={"), tileHeightob("int[]tileHeightob={"),
        raspxob("int[]raspxob={"), raspyob("int[]raspyob={"), groupObj("int[]group_obj={"), numberAct("int[]number_act={");
    // activeKind keeps one kind pointer per placed active, in placement order, for the frame
    // tables below. The pointers point into level.activeKinds and are used only while `level` is
    // unchanged.
    for (int k = 1; k <= P; ++k) {
        const PlacedActive &placed = level.placedActives[k];
        const QString at = where("активный объект", k);
        const ActiveKind &kind = level.activeKinds[referencedKind(placed.kindRef, K, at)];
        activeKind.push_back(&kind);
        adobj += picture(kind.pngName, at, QStringLiteral("активный объект %1").arg(kind.objectFile));
        element(tileWidthob, kind.frameWidth);
        element(tileHeightob, kind.frameHeight);
        element(raspxob, placed.x);
        element(raspyob, placed.y);
        element(groupObj, placed.kind);
        element(numberAct, placed.layer);
    }
    std::string quanobj("int quanobj=");
    appendInt(quanobj, P);
    quanobj += ';';

    // The leading 0 shifts the list, so the Java index j gives the movement type of kind j
    // (1-based).
    std::string typeObj("int[]type_obj={0,");
    for (int j = 1; j <= K; ++j)
        element(typeObj, level.activeState.movementType[j]);

    // Backgrounds: the map, sizes, picture and obstacle flag come from the kind
    // the placed background names.
    const int B = level.placedBackgrounds.count();
    std::string pole("int[][]pole={"), adfon("String[]adfon={"), tileWidth("int[]tileWidth={"), tileHeight("int[]tileHeight={"),
        columns("int[]columns={"), rows("int[]rows={"), fonxt("int[]fonxt={"), fonyt("int[]fonyt={"),
        numberFon("int[]number_fon={"), fonObstacle("boolean[]fon_obstacle={"), fonSolid("int[][]fon_solid={");
    for (int k = 1; k <= B; ++k) {
        const PlacedBackground &placed = level.placedBackgrounds[k];
        const QString at = where("фоновый объект", k);
        // The same check as for actives, against the count of background kinds, so an unknown kind
        // throws before any list grows.
        const BackgroundKind &kind = level.backgroundKinds[referencedKind(placed.kindRef, level.backgroundKinds.count(), at)];
        pole += '{';
        appendCells(pole, kind);
        pole += "},";
        adfon += picture(kind.pngName, at, QStringLiteral("фоновый объект %1").arg(kind.objectFile));
        element(tileWidth, kind.tileWidth);
        element(tileHeight, kind.tileHeight);
        element(columns, kind.columns);
        element(rows, kind.rows);
        element(fonxt, placed.x);
        element(fonyt, placed.y);
        element(numberFon, placed.layer);
        // Only an obstacle value of exactly 1 gives true; any other value gives false.
        fonObstacle += kind.obstacle == 1 ? "true," : "false,";
        fonSolid += '{';
        for (int t : kind.solidTiles)
            element(fonSolid, t);
        fonSolid += "},";
    }
    for (std::string *list : {&adobj, &tileWidthob, &tileHeightob, &raspxob, &raspyob, &groupObj, &numberAct, &typeObj, &pole,
                             &adfon, &tileWidth, &tileHeight, &columns, &rows, &fonxt, &fonyt, &numberFon, &fonObstacle,
                             &fonSolid})
        *list += "};";
    // With no backgrounds, fonxt and fonyt each get one element {1} in place of an empty list. The
    // other background lists stay empty.
    if (B == 0) {
        fonxt = "int[]fonxt={1};";
        fonyt = "int[]fonyt={1};";
    }
    // What the game shows beyond the specified tables: deleted objects, planned
    // paths, texts, bars, the pause keys and the game's name.
    std::string placedObj("boolean[]placed_obj={"), placedFon("boolean[]placed_fon={"), pathObj("int[][]path_obj={");
    // placed_obj and path_obj follow the order of placed actives. Each path is flattened into x, y
    // pairs, so a path of two points gives four elements.
    for (const PlacedActive &placed : level.placedActives) {
        element(placedObj, placed.visible);
        pathObj += '{';
        for (const QPoint &pt : placed.path) {
            element(pathObj, pt.x());
            element(pathObj, pt.y());
        }
        pathObj += "},";
    }
    for (const PlacedBackground &placed : level.placedBackgrounds)
        element(placedFon, placed.visible);

    std::string textx("int[]textx={"), texty("int[]texty={"), textColor("int[]text_color={"), textFace("int[]text_face={"),
        textSize("int[]text_size={"), textStyle("int[]text_style={"), textLines("String[][]text_lines={");
    for (int k = 1; k <= level.textItems.count(); ++k) {
        const TextItem &t = level.textItems[k];
        element(textx, t.x);
        element(texty, t.y);
        const int c = t.color;
        // The red and blue bytes swap places and any bits above 24 are dropped: 0x112233 becomes
        // 0x332211.
        element(textColor, ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
        element(textFace, t.fontType);
        element(textSize, t.fontSize);
        // The style bits are bold 1, italic 2 and underline 4; bold and underline together give 5.
        element(textStyle, (t.bold ? 1 : 0) | (t.italic ? 2 : 0) | (t.underline ? 4 : 0));
        textLines += '{';
        // A text taken off the level keeps its number, which the events use,
        // but has no lines in the game: nothing of it is drawn.
        for (const QString &line : t.placed ? t.lines : decltype(t.lines)()) {
            textLines += javaString(line, where("текст", k));
            textLines += ',';
        }
        textLines += "},";
    }
    std::string adbar("String[]adbar={"), barx("int[]barx={"), bary("int[]bary={"), barW("int[]bar_w={"), barH("int[]bar_h={"),
        barVert("boolean[]bar_vert={");
    for (int k = 1; k <= level.barItems.count(); ++k) {
        const BarItem &b = level.barItems[k];
        // The bar's name is used as its picture, so it is checked, converted to .png and listed
        // like any other picture.
        adbar += picture(b.name, where("индикатор", k), QStringLiteral("полоса %1").arg(b.name));
        element(barx, b.x);
        element(bary, b.y);
        element(barW, b.barWidth);
        element(barH, b.barHeight);
        // Only the direction "vert" gives true; any other value counts as horizontal.
        element(barVert, b.direction == QLatin1String("vert"));
    }
    for (std::string *list : {&placedObj, &placedFon, &pathObj, &textx, &texty, &textColor, &textFace, &textSize, &textStyle,
                              &textLines, &adbar, &barx, &bary, &barW, &barH, &barVert})
        *list += "};";
    // Where each text and bar is shown: on the screen (true) or on the level.
    std::string itemPlaces("boolean[]text_screen={");
    // Both screen tables go into one string and so take one line of the file.
    for (const TextItem &t : level.textItems)
        element(itemPlaces, t.place == ItemPlace::Screen);
    itemPlaces += "};boolean[]bar_screen={";
    for (const BarItem &b : level.barItems)
        element(itemPlaces, b.place == ItemPlace::Screen);
    itemPlaces += "};";
    std::string quantext("int quantext="), quanbar("int quanbar=");
    appendInt(quantext, level.textItems.count());
    appendInt(quanbar, level.barItems.count());
    quantext += ';';
    quanbar += ';';
    // The game name is escaped like the texts. A fault is reported with only the file name as its
    // place.
    const std::string gameName = "String game_name=" + javaString(gameNameOf(project), result.fileName) + ";";
    std::string quanlevel("int quanlevel=");
    appendInt(quanlevel, project.levelCount);
    quanlevel += ';';

    // The interface layout (only with one): one declaration a line, in the order of kHudFields.
    std::vector<std::string> hudLines;
    // Without a layout, hudLines stays empty and the data class declares no hud_* field.
    if (project.hud) {
        const hud::HudLayout &layout = *project.hud;
        std::string band("int hud_band=");
        appendInt(band, layout.band);
        band += ';';
        std::string kind("int[]hud_kind={"), style("int[]hud_style={"), anchor("int[]hud_anchor={"), dx("int[]hud_dx={"),
            dy("int[]hud_dy={"), pictures("String[]adhud={"), captions("String[]hud_caption={"), color("int[]hud_color={"),
            font("int[]hud_font={"), down("boolean[]hud_down={"), seconds("int[]hud_seconds={"),
            maximum("int[]hud_maximum={");
        for (int k = 1; k <= layout.indicators.size(); ++k) {
            // Indicators are stored from 0, while k counts from 1 for the message and the
            // picture's label.
            const hud::Indicator &i = layout.indicators[k - 1];
            const QString at = QStringLiteral("файл %1, интерфейс, индикатор %2 «%3»")
                                   .arg(result.fileName)
                                   .arg(k)
                                   .arg(hud::kindCaption(i.kind));
            element(kind, int(i.kind));
            element(style, int(i.style));
            element(anchor, int(i.anchor));
            element(dx, i.dx);
            element(dy, i.dy);
            // An indicator without a picture gets a null element, so the Java index still matches
            // the indicator's number.
            pictures += i.picture.isEmpty()
                ? std::string("null,")
                : picture(i.picture, at, QStringLiteral("индикатор %1 «%2»").arg(k).arg(hud::kindCaption(i.kind)));
            captions += javaString(i.caption, at) + ',';
            // Only the low 24 bits of the colour are written; unlike text colours, the byte order
            // is not swapped.
            element(color, int(i.color & 0xFFFFFF));
            element(font, int(i.font));
            element(down, i.countDown);
            element(seconds, i.seconds);
            element(maximum, i.maximum);
        }
        hudLines.push_back(band);
        for (std::string *list : {&kind, &style, &anchor, &dx, &dy, &pictures, &captions, &color, &font, &down, &seconds,
                                  &maximum})
            hudLines.push_back(*list + "};");
        const QString titleAt = QStringLiteral("файл %1, интерфейс, заставка").arg(result.fileName);
        std::string title("String adtitle=");
        if (layout.title.picture.isEmpty()) {
            title += "null";
        } else {
            title += picture(layout.title.picture, titleAt, QStringLiteral("рисунок заставки"));
            // picture() returns a list element ending in ",", which a single field must not have.
            title.pop_back(); // the list element's ","
        }
        hudLines.push_back(title + ';');
        hudLines.push_back("String title_line=" + javaString(layout.title.subtitle, titleAt) + ';');
    }

    // quanfon and kolfon both hold the count of placed backgrounds.
    std::string quanfon("int quanfon="), kolfon("int kolfon=");
    appendInt(quanfon, B);
    appendInt(kolfon, B);
    quanfon += ';';
    kolfon += ';';

    std::string header("public class Etap");
    appendInt(header, n);
    // The class opened here is closed by the "}" appended after all lines.
    header += "data{boolean left,right,up,down,dvfire,dvobj1;int porag=4;";
    std::string kolEvents("int kol_events=");
    // kol_events comes from eventCount(), which is computed by the model and is not counted here.
    appendInt(kolEvents, level.eventCount());
    kolEvents += ';';

    // The order of this array is the order of declarations in the file. Only pole, the three frame
    // tables and path_obj can be packed.
    const std::string lines[] = {
        header,
        "int keyCode1;int keyCode2;",
        quanfon,
        fonObstacle,
        kolEvents,
        columns,
        rows,
        kolfon,
        tileWidth,
        tileHeight,
        adfon,
        packedIfLarge(pole),
        fonxt,
        fonyt,
        quanobj,
        groupObj,
        typeObj,
        adobj,
        tileWidthob,
        tileHeightob,
        "String adlives=\"/lives.png\";int lives_xt=11;int lives_yt=19;int lives_w=14;int lives_h=5;int kolstr=2;",
        raspxob,
        raspyob,
        packedIfLarge(frameTable("int[][][]obj_go={", activeKind, 2)),
        packedIfLarge(frameTable("int[][][]obj_stop={", activeKind, 1)),
        packedIfLarge(frameTable("int[][][]obj_dead={", activeKind, 4)),
        numberAct,
        numberFon,
        "int skorobj1=2;int skorobj2=5;",
        "int[]pk={10,10,10,10,10,10,10,10,10,10};int[]pk2={5,5,5,5,5,5,5,5,5,5};",
        "void keyPressed(int keyCode){keyCode1=keyCode;switch(keyCode){case 52:left=true;dvobj1=true;break;case "
        "54:right=true;dvobj1=true;break;case 50:up=true;dvobj1=true;break;case 56:down=true;dvobj1=true;break;case 53: "
        "dvfire=true;break;}}",
        // The key release as it is written on its own, without the brace that
        // closes the class: the declarations of this program follow it.
        "void keyReleased(int keyCode){switch(keyCode){case 52:left=false;break;case 54:right=false;break;case "
        "50:up=false;break;case 56:down=false;break;}}",
        placedObj,
        placedFon,
        packedIfLarge(pathObj),
        quantext,
        textx,
        texty,
        textColor,
        textFace,
        textSize,
        textStyle,
        textLines,
        quanbar,
        adbar,
        barx,
        bary,
        barW,
        barH,
        barVert,
        softKeys(level),
        gameName,
        quanlevel,
        itemPlaces,
        fonSolid,
    };
    // Three bytes are counted for the final "}\r\n" and two for each line's CR LF, so the reserve
    // matches the bytes appended below.
    qsizetype size = 3;
    for (const std::string &l : lines)
        size += static_cast<qsizetype>(l.size()) + 2;
    for (const std::string &l : hudLines)
        size += static_cast<qsizetype>(l.size()) + 2;
    result.bytes.reserve(size);
    auto append = [&](const std::string &l) {
        result.bytes.append(l.data(), static_cast<qsizetype>(l.size()));
        result.bytes += "\r\n";
    };
    for (const std::string &l : lines)
        append(l);
    for (const std::string &l : hudLines)
        append(l);
    // The hud lines come after the generic lines and before this brace, so they stay inside the
    // class.
    result.bytes += "}\r\n";
    return result;
}

} // namespace torvane
