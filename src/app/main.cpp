// Boxwright: the game window.
#include "app/ErrorReporting.h"
#include "app/TfrmMain.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "view/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    bw::IgnoreFileSizeSignal();
    bw::Application application(argc, argv);
    QApplication::setApplicationName(bw::ApplicationTitleText());
    QApplication::setApplicationVersion(QStringLiteral(BW_VERSION));
    // The window icon: the renderings of the program's icon in its folder.
    const QDir icons(bw::PathToQString(bw::ExecutableFolder() + "icons"));
    QIcon icon;
    for (const QString& png : icons.entryList({QStringLiteral("boxwright-*.png")}, QDir::Files))
        icon.addFile(icons.filePath(png));
    if (!icon.isNull()) QApplication::setWindowIcon(icon);

    // Level files named on the command line, kept with full paths so the set reopens from
    // anywhere next time.
    std::vector<std::string> files;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        files.push_back(bw::PathFromQString(QFileInfo(arguments[i]).absoluteFilePath()));

    bw::TfrmMain frmMain(bw::QuerySystemValues(), files);
    frmMain.show();
    return application.exec();
}
