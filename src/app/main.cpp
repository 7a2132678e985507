// Boxwright: the game window.
#include "app/ErrorReporting.h"
#include "app/TfrmMain.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "view/QtText.h"

#include <QApplication>
#include <QFileInfo>

#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    bw::IgnoreFileSizeSignal();
    bw::Application application(argc, argv);
    QApplication::setApplicationName(bw::ApplicationTitleText());
    QApplication::setApplicationVersion(QStringLiteral(BW_VERSION));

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
