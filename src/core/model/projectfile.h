#pragma once

#include "core/model/objectimport.h"
#include "core/model/project.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace torvane {

class TextReader;

inline constexpr const char *kProjectFileName = "project.prg";
inline constexpr const char *kSignatureNew = "proekt";
inline constexpr const char *kSignatureSave = "fdgdf";
// First line of the block after the last level, and the block's format.
inline constexpr const char *kExtensionKeyword = "torvane";
// Version 2 adds where texts and bars are shown, version 3 the solid tiles of
// the background kinds, version 4 the actions of an events cell after its
// first and the names given to kinds; older versions are still read.
inline constexpr int kExtensionVersion = 4;

// The project file as written for `project`, with the given first line: the
// level blocks, then the block of what they cannot hold (game settings,
// movement types of every kind, planned paths).
// Throws Error when a text cannot be stored (line break, no Windows-1251 code).
QByteArray projectFileBytes(const Project &project, const QString &signature);

// "Новый": the project folder is the folder of `chosenFile`. Creates its
// "objects", "res" and "src" folders, writes an empty project into its
// "project.prg" and makes that the open project. On Error nothing changes in
// `project`.
void newProject(Project &project, const QString &chosenFile);

// "Сохранить": writes projectDir/project.prg, which becomes the file of the last
// save, and the layout of the indicators (hud::kLayoutFileName) beside it when
// the project has one.
void saveProject(Project &project);

// The project file "Новый" writes for the name chosen in its dialog: the
// chosen name is the name of the project's folder, beside the chosen file
// (".../игры/гонки.prg" gives ".../игры/гонки/project.prg"); a chosen
// "project.prg" is taken as it stands.
QString newProjectFile(const QString &chosenFile);

// The files of the project's "objects" folder that the project uses: object
// files and pictures of its kinds and bars, the level thumbnails, the game icon,
// the pictures of its indicators and title screen.
QStringList projectObjectFiles(const Project &project);

// "Сохранить как ...": `chosenFile` empty means the dialog was cancelled, and the
// file of the last save is written again. Returns false when nothing was written
// (cancelled before any file was saved in this run). Into another folder it
// writes a whole project: the folder with its "objects", "res" and "src", and
// the files of projectObjectFiles() copied there (existing files are kept). The
// layout of the indicators is written beside the project file, as a save does.
bool saveProjectAs(Project &project, const QString &chosenFile);

// Reads a project file into a new model, re-importing every kind from its object
// file (program folder's "objects", else the project's own copy). The copies of
// object files into the project folder are returned, not made. The level
// blocks are read as they always were; the block after them, when there is
// one, adds the game settings, the movement types of every kind and the
// planned paths. Throws Error naming file and line for a file that is not a
// project (first line neither signature, no level count), for any count
// beyond its table or a malformed block, for a keyword line of "text",
// "lines", "events" or "action" that is not its keyword, a visible line other
// than TRUE or FALSE, a bar direction other than "vert" or "gor", and for a
// file that ends early: inside a level block, or inside the block after the
// levels (which files of this version always have, ending with "end"). A file
// that ends right after its last level reads as one of the versions before
// that block. Version 1 of the block is read as well. Where a file (before
// version 2) does not say whether a text or bar is shown on the screen or on
// the level, one whose position lies inside a screen of `oldScreen` (176 x 208
// when none is given) is on the screen, any other on the level.
// This one, given the file's path, also reads the layout of the indicators
// beside it (hud::kLayoutFileName) into Project::hud, which stays empty when
// the folder has none; a layout that cannot be read (hud::readLayout) refuses
// the whole project.
Project readProjectFile(const QString &path, const QString &programDir, std::vector<PendingCopy> *copies = nullptr,
                        QSize oldScreen = {});
// The same from an open reader; `projectDir` is the folder of the project file.
Project readProjectFile(TextReader &in, const QString &projectDir, const QString &programDir,
                        std::vector<PendingCopy> *copies = nullptr, QSize oldScreen = {});
// The same with a library of object files kept by the caller, which must have
// been made for the same program and project folders: what it has read is not
// read again (readers of many project files, such as the fuzz targets, keep one).
Project readProjectFile(TextReader &in, const QString &projectDir, ObjectLibrary &library,
                        std::vector<PendingCopy> *copies = nullptr, QSize oldScreen = {});

// "Открыть": reads `chosenFile` (old files against the chosen screen size) and replaces the open project with it only when
// the whole file and every re-import succeeded. The screen size is kept; there
// is no file of the last save until the opened project is saved.
void openProject(Project &project, const QString &chosenFile, const QString &programDir);

// Distinct object references named in a Java fragment: the numbers r of the
// tokens "kr" + r, in order of first appearance, at most five.
QStringList referencesInJava(const QString &java);

// Sets the references of the condition and of every action of `row` from their Java texts.
void rebuildReferences(EventRow &row);

// A collision or detection condition as earlier versions wrote it, in the form
// the events now take (hidden and dead objects neither collide nor are
// detected, an object does not collide with itself): the collision of groups
// N and M becomes "(touches(N instance,M instance))", of group N with itself
// "(touchesGroup(N instance,N))", and the detection gets
// "&(present(Q instance))". Any other text is returned as it is.
QString currentObjectTest(const QString &condition);

} // namespace torvane
