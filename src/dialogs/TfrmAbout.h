// The about box (frmAbout): a borderless window with the program's version, the authors
// of the skin and of the level set, the translator, three "More..." buttons and a link to
// the program's web page. OK and Escape close it.
//
// Use (actHelpAbout):
//   AboutBoxContent content;
//   content.skinAuthor = game.GetSkin().GetAuthor();
//   content.levelSetAuthor = game.GetLevelSet()->GetAuthor();
//   content.levelCurrent = game.GetActiveLevel() != nullptr;
//   content.showSkinAbout = [this] { TfrmAboutSkin::Run(this, game.GetSkin()); };
//   content.showLevelSetProperties = [this] { actLevelSetAboutExecute(); };
//   content.showTranslationAbout = [this] { TfrmAboutTranslation::Run(this, GetLanguageName()); };
//   TfrmAbout::Run(this, content);
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;

namespace bw {

// The program's web page.
inline constexpr const char* ProgramWebAddress = "https://boxwright.org/";

struct AboutBoxContent {
    std::string skinAuthor;
    std::string levelSetAuthor;
    bool levelCurrent = false;
    std::function<void()> showSkinAbout;
    std::function<void()> showLevelSetProperties;
    std::function<void()> showTranslationAbout;
};

class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    // Translated and filled; the version is QCoreApplication::applicationVersion(), or the
    // translation of "frmAbout_sUnknown" when that is empty.
    explicit TfrmAbout(AboutBoxContent content, QWidget* parent = nullptr);

    static void Run(QWidget* parent, const AboutBoxContent& content);

    QFrame* pnlBorder;
    QLabel* lblProgramName;
    QLabel* lblVersion;
    QLabel* lblSkinAuthorCaption;
    QLabel* lblSkinAuthor;
    QPushButton* btnSkinMore;
    QLabel* lblLevelSetAuthorCaption;
    QLabel* lblLevelSetAuthor;
    QPushButton* btnLevelSetMore;
    QLabel* lblTranslatorCaption;
    QLabel* lblTranslator;
    QPushButton* btnTranslationMore;
    QLabel* lblWebAddress;  // the link
    QMenu* pmWebAddress;    // its context menu
    QAction* miCopyWebAddress;
    QPushButton* btnOK;

private:
    void lblWebAddressLinkActivated();
    void lblWebAddressContextMenu(const QPoint& point);
    void miCopyWebAddressClick();

    AboutBoxContent content_;
};

}  // namespace bw
