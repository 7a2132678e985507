// The configuration in a temporary program folder with the shipped language files, and
// the addresses the dialogs hand to the desktop, caught instead of opened (and taken, or
// refused as by a desktop without a program for them).
#pragma once

#include "dialogs/Help.h"
#include "PositionWindowTestSupport.h"

#include <QUrl>

#include <vector>

namespace bw::test {

class DialogFixture : public PositionWindowFixture {
protected:
    void SetUp() override {
        PositionWindowFixture::SetUp();
        previous_ = SetUrlOpener([this](const QUrl& url) {
            opened_.push_back(url);
            return desktopOpens_;
        });
    }
    void TearDown() override {
        SetUrlOpener(previous_);
        PositionWindowFixture::TearDown();
    }

    // A help page in the program's doc folder ("English", "Deutsch").
    std::string PutHelpPage(const std::string& docDir, const std::string& page) {
        const std::string path = Prog() + "doc/" + docDir + "/" + page;
        PutFile(path, "<html></html>");
        return path;
    }
    static QUrl FileUrl(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

    std::vector<QUrl> opened_;
    bool desktopOpens_ = true;  // false: the desktop has no program for the address

private:
    UrlOpener previous_;
};

}  // namespace bw::test
