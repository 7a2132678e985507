#include "dialogs/OpenLevelSetDialog.h"

#include "view/StatusPanels.h"
#include "config/Config.h"
#include "config/Translation.h"
#include "view/QtText.h"

#include <QFileDialog>
#include <QMessageBox>

namespace bw {

namespace {

// "DESC (*.lp0)|*.LP0|" -> the description's patterns, blank-separated.
QString Patterns(const char* suffix) {
    QString text = QString::fromLatin1(suffix);
    const int open = text.indexOf('(');
    const int close = text.indexOf(')', open + 1);
    if (open < 0 || close < 0) return QStringLiteral("*");
    QStringList patterns = text.mid(open + 1, close - open - 1).split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
        if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    return patterns.join(' ');
}

QStringList NameFilters(const std::vector<FileFilter>& filters) {
    QStringList list;
    for (const FileFilter& filter : filters) list << DialogNameFilter(filter);
    return list;
}

QString StartFolder() { return PathToQString(GetLevelsFolder()); }

// The first pattern's extension, for the name typed without one: lower case, as files
// are named on this system.
QString DefaultSuffixOf(const FileFilter& filter) {
    const QString first = Patterns(filter.suffix).section(' ', 0, 0);
    const int dot = first.lastIndexOf('.');
    return dot < 0 ? QString() : first.mid(dot + 1).toLower();
}

}  // namespace

QString DialogNameFilter(const FileFilter& filter) {
    return ToQString(TranslateMessage(filter.typeKey)) + QStringLiteral(" (") +
           Patterns(filter.suffix) + QLatin1Char(')');
}

QStringList OpenLevelSetNameFilters() { return NameFilters(OpenDialogFilters()); }
QStringList SaveLevelSetNameFilters() { return NameFilters(SaveDialogFilters()); }

int NameFilterIndex(const QStringList& filters, const QString& filter) {
    return int(filters.indexOf(filter)) + 1;
}

QFileDialog* CreateOpenLevelSetDialog(QWidget* parent) {
    auto* dialog = new QFileDialog(parent);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setDirectory(StartFolder());
    const QStringList filters = OpenLevelSetNameFilters();
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.back());
    return dialog;
}

bool RunOpenLevelSetDialog(QWidget* parent, OpenLevelSetChoice& choice) {
    std::unique_ptr<QFileDialog> dialog(CreateOpenLevelSetDialog(parent));
    if (dialog->exec() != QDialog::Accepted) return false;
    choice.paths.clear();
    for (const QString& path : dialog->selectedFiles()) choice.paths.push_back(PathFromQString(path));
    choice.filterIndex = NameFilterIndex(OpenLevelSetNameFilters(), dialog->selectedNameFilter());
    return !choice.paths.empty();
}

int LoadChosenLevelSet(const OpenLevelSetChoice& choice, std::unique_ptr<LevelSet>& set) {
    if (choice.paths.size() == 1)
        return OpenLevelSetFile(set, choice.paths.front(), OpenFilterFormat(choice.filterIndex));
    return OpenLevelSetFiles(set, choice.paths);
}

void ShowLoadResultMessage(QWidget* parent, int result) {
    const char* key = LoadResultMessageKey(result);
    if (key == nullptr || *key == '\0') return;
    QMessageBox box(QMessageBox::Critical, ApplicationTitleText(),
                    ToQString(TranslateMessage(key)), QMessageBox::Ok, parent);
    box.exec();
}

QFileDialog* CreateSaveLevelSetDialog(QWidget* parent) {
    auto* dialog = new QFileDialog(parent);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setDirectory(StartFolder());
    const QStringList filters = SaveLevelSetNameFilters();
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.front());
    dialog->setDefaultSuffix(DefaultSuffixOf(SaveDialogFilters().front()));
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& f) {
        const int index = NameFilterIndex(SaveLevelSetNameFilters(), f);
        if (index >= 1) dialog->setDefaultSuffix(DefaultSuffixOf(SaveDialogFilters()[index - 1]));
    });
    return dialog;
}

SaveChoice RunSaveLevelSetDialog(QWidget* parent, const LevelSet& set, LevelSetFormat* format) {
    std::unique_ptr<QFileDialog> dialog(CreateSaveLevelSetDialog(parent));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return SaveChoice::Cancelled;
    const LevelSetFormat chosen =
        SaveFilterFormat(NameFilterIndex(SaveLevelSetNameFilters(), dialog->selectedNameFilter()));
    if (format != nullptr) *format = chosen;
    return SaveLevelSet(set, PathFromQString(dialog->selectedFiles().front()), chosen)
               ? SaveChoice::Saved
               : SaveChoice::Failed;
}

}  // namespace bw
