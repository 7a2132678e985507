// The Qt side the plug-in windows share. A library of its own: the rest of plugins/common
// stays free of Qt.
#pragma once

#include <QString>

#include <memory>
#include <string>

class QApplication;
class QDialog;
class QFileDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace bw {

// A plug-in may be called by a host without a Qt application (a test, another program):
// for the length of the call there is one, named after the plug-in.
class PluginApplication {
public:
    explicit PluginApplication(const char* name);
    ~PluginApplication();
    PluginApplication(const PluginApplication&) = delete;
    PluginApplication& operator=(const PluginApplication&) = delete;

private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Paths are the file system's bytes; they cross with the local file name encoding.
QString PathText(const std::string& path);
std::string PathBytes(const QString& path);

// Opens the file dialog at the file or folder the edit names, and puts the chosen file
// into the edit.
void BrowseInto(QFileDialog& dialog, QLineEdit* edit);

// The OK (default) and Cancel buttons at the right of a row; Cancel rejects the dialog.
QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

// The plug-in's about box, under a Qt application of its own when the host has none.
void ShowPluginAbout(const char* pluginName, const QString& title, const QString& text, QWidget* owner);

}  // namespace bw
