#include "common/PluginDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace bw {

PluginApplication::PluginApplication(const char* name) : name_(name) {
    argv_[0] = name_.data();
    if (QApplication::instance() == nullptr) app_ = std::make_unique<QApplication>(argc_, argv_);
}

PluginApplication::~PluginApplication() = default;

QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

void BrowseInto(QFileDialog& dialog, QLineEdit* edit) {
    const QString current = edit->text();
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        dialog.setDirectory(info.isDir() ? current : info.absolutePath());
        if (!info.isDir()) dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty()) edit->setText(chosen.front());
}

QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
    ok = new QPushButton("OK", dialog);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    cancel = new QPushButton("Cancel", dialog);
    cancel->setObjectName("btnCancel");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void ShowPluginAbout(const char* pluginName, const QString& title, const QString& text, QWidget* owner) {
    PluginApplication app(pluginName);
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, owner);
    box.setObjectName("msgAbout");
    box.exec();
}

}  // namespace bw
