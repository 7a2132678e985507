#include "app/TfrmMain.h"

#include "app/Layout.h"
#include "app/LevelList.h"
#include "app/Shell.h"
#include "app/StatusBar.h"
#include "config/Config.h"
#include "dialogs/QtTranslation.h"
#include "dialogs/TfrmGotoPosition.h"
#include "dialogs/TfrmQuicksave.h"
#include "dialogs/ToolbarImages.h"
#include "dialogs/TranslateWindow.h"
#include "level/Level.h"
#include "view/Game.h"
#include "view/PaintSurface.h"
#include "view/QtText.h"

#include <QAction>
#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QCloseEvent>
#include <QDropEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace bw {

namespace {

// The window's own size when no size is kept.
constexpr int DesignWidth = 760;
constexpr int DesignHeight = 560;

struct EditorButton {
    const char* name;
    ToolbarImage image;
    const char* hint;
    int id;  // the item's square code or the tool's number
};

constexpr EditorButton ItemButtons[] = {
    {"tbItemNone", ToolbarImage::ItemNone, "None", None},
    {"tbItemGround", ToolbarImage::ItemGround, "Ground", Ground},
    {"tbItemStore", ToolbarImage::ItemStore, "Store", Store},
    {"tbItemObject", ToolbarImage::ItemObject, "Object", Object},
    {"tbItemObjectStore", ToolbarImage::ItemObjectStore, "Object on Store", ObjectStore},
    {"tbItemMover", ToolbarImage::ItemMover, "Mover", Mover},
    {"tbItemMoverStore", ToolbarImage::ItemMoverStore, "Mover on Store", MoverStore},
    {"tbItemWall", ToolbarImage::ItemWall, "Wall", Wall},
};

constexpr EditorButton ToolButtons[] = {
    {"tbToolPencil", ToolbarImage::ToolPencil, "Pencil", ToolPencil},
    {"tbToolDropper", ToolbarImage::ToolDropper, "Dropper", ToolDropper},
    {"tbToolFill", ToolbarImage::ToolFill, "Fill", ToolFill},
    {"tbToolLine", ToolbarImage::ToolLine, "Line", ToolLine},
    {"tbToolRectangle", ToolbarImage::ToolRectangle, "Rectangle", ToolRectangle},
    {"tbToolFilledRectangle", ToolbarImage::ToolFilledRectangle, "Filled rectangle",
     ToolFilledRectangle},
};

const MenuLayout* FindLayout(std::span<const MenuLayout> layouts, std::string_view name) {
    for (const MenuLayout& layout : layouts)
        if (name == layout.name) return &layout;
    return nullptr;
}

}  // namespace

TfrmMain::TfrmMain(const SystemValues& system, std::vector<std::string> arguments,
                   std::unique_ptr<SoundPlayer> sounds, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName("frmMain");
    // 1. Caption.
    setWindowTitle(ApplicationTitleText());
    // 2. Storage mode and first-run defaults.
    InitConfig(system);
    WriteFirstRunDefaults();

    // The board, and its controller on it (which loads the active skin); the commands are
    // made from their rows by the shell before the menus take them by name.
    pbField = new PaintSurface(this);
    pbField->setObjectName("pbField");
    game_ = std::make_unique<Game>(*pbField, std::move(sounds));
    pbField->SetPaintHandler([this] { game_->Paint(); });
    pbField->setMouseTracking(true);
    pbField->setMinimumSize(64, 64);
    shell_ = std::make_unique<Shell>(*this, *game_);

    CreateMenus();
    CreateToolbars();
    CreateLevelsPanel();
    CreateStatusbar();
    CreateContextMenus();
    resize(DesignWidth, DesignHeight);

    // 3. Translation.
    ApplyLanguage();
    // 4. Window geometry.
    ApplyWindowGeometry();
    // 5. Level list panel and column widths.
    levelsWidth_ = GetLevelsViewWidth();
    pnlLevels->resize(levelsWidth_, pnlLevels->height());
    lvLevels->ApplyColumnWidths();
    // 6 to 15.
    shell_->StartUp(system, arguments);
    // 16.
    ApplyVisualThemeRule();
}

void TfrmMain::ApplyLanguage() {
    ApplyQtTranslation();
    TranslateWindow(this);
    if (QMenu* field = Menu("miFieldSkinRecent"))
        if (QMenu* view = Menu("miViewSkinRecent")) field->setTitle(view->title());
    if (auto* none = findChild<QAction*>("miFieldSkinRecentNone"))
        if (auto* viewNone = findChild<QAction*>("miViewSkinRecentNone"))
            none->setText(viewNone->text());
}

TfrmMain::~TfrmMain() {
    shell_->Playback().Stop();
    Shutdown();
    delete frmGotoPosition;
    delete frmQuicksave;
    // The list and the board read the controller, which goes before the widgets do.
    delete lvLevels;
    pbField->SetPaintHandler({});
    shell_.reset();
}

const PositionManager& TfrmMain::Quicksaves() const { return shell_->GetSession().Quicksaves(); }

QAction* TfrmMain::Action(std::string_view name) const { return shell_->Action(name); }

QMenu* TfrmMain::Menu(std::string_view name) const {
    const auto found = menus_.find(name);
    return found == menus_.end() ? nullptr : found->second;
}

void TfrmMain::GoToLevel(int index) { shell_->GoToLevel(index); }
void TfrmMain::LevelFinished() { shell_->LevelFinished(); }
int TfrmMain::PlaybackKind() const { return shell_->Playback().Kind(); }
bool TfrmMain::IsMoving() const { return shell_->Playback().IsMoving(); }
bool TfrmMain::IsUndoing() const { return shell_->Playback().IsUndoing(); }
void TfrmMain::RefreshStatus(bool full) { shell_->RefreshStatus(full); }
void TfrmMain::RefreshLevelList() { shell_->RefreshLevelList(); }
void TfrmMain::UpdateActions() { shell_->UpdateActions(); }
void TfrmMain::OpenDroppedFiles(const std::vector<std::string>& paths) {
    shell_->OpenDroppedFiles(paths);
}

// ---- Building from the layout lists ----------------------------------------------------

QMenu* TfrmMain::CreateMenu(const MenuLayout& layout, QWidget* parent) {
    auto* menu = new QMenu(QString::fromLatin1(layout.caption), parent);
    menu->setObjectName(QString::fromLatin1(layout.name));
    if (*layout.caption && !std::string_view(layout.name).starts_with("miField"))
        SetTag(menu, TagCaption);
    menus_[layout.name] = menu;
    return menu;
}

void TfrmMain::FillMenu(QMenu* menu, const MenuLayout& layout) {
    for (const LayoutItem& item : layout.items) {
        switch (item.kind) {
        case LayoutItem::CommandItem: menu->addAction(Action(item.name)); break;
        case LayoutItem::Separator: {
            QAction* separator = menu->addSeparator();
            if (*item.name) separator->setObjectName(QString::fromLatin1(item.name));
            break;
        }
        case LayoutItem::Submenu: {
            const MenuLayout* sub = FindLayout(MainMenus(), item.name);
            if (sub == nullptr) sub = FindLayout(ContextMenus(), item.name);
            if (sub == nullptr) break;
            QMenu* child = CreateMenu(*sub, menu);
            menu->addMenu(child);
            FillMenu(child, *sub);
            break;
        }
        case LayoutItem::Placeholder:
        case LayoutItem::Alias: {
            auto* action = new QAction(QString::fromLatin1(item.caption), this);
            action->setObjectName(QString::fromLatin1(item.name));
            // The board menu's copies take the View menu's texts after translation.
            if (!std::string_view(item.name).starts_with("miField")) SetTag(action, TagCaption);
            if (item.kind == LayoutItem::Placeholder) {
                action->setEnabled(false);
            } else {
                const std::string target = item.target;
                connect(action, &QAction::triggered, this,
                        [this, target] { shell_->Dispatch(target); });
            }
            menu->addAction(action);
            break;
        }
        case LayoutItem::ItemButtons:
        case LayoutItem::ToolButtons: break;
        }
    }
}

void TfrmMain::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("mmMain");
    // The top-level menus are those no other menu names as its submenu.
    auto isSubmenu = [](std::string_view name) {
        for (const MenuLayout& layout : MainMenus())
            for (const LayoutItem& item : layout.items)
                if (item.kind == LayoutItem::Submenu && name == item.name) return true;
        return false;
    };
    for (const MenuLayout& layout : MainMenus()) {
        if (isSubmenu(layout.name)) continue;
        QMenu* menu = CreateMenu(layout, bar);
        bar->addMenu(menu);
        FillMenu(menu, layout);
    }
}

void TfrmMain::CreateContextMenus() {
    for (const char* name : {"pmField", "pmLevelsHeader", "pmStatusbar", "pmToolbars"}) {
        const MenuLayout* layout = FindLayout(ContextMenus(), name);
        FillMenu(CreateMenu(*layout, this), *layout);
    }
    auto attach = [this](QWidget* widget, QMenu* menu) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [widget, menu](const QPoint& p) { menu->popup(widget->mapToGlobal(p)); });
    };
    attach(pbField, Menu("pmField"));
    attach(pnlLevelsHeader, Menu("pmLevelsHeader"));
    attach(sbStatusbar, Menu("pmStatusbar"));
    attach(menuBar(), Menu("pmToolbars"));
}

void TfrmMain::FillToolbar(QToolBar* bar, const MenuLayout& layout) {
    for (const LayoutItem& item : layout.items) {
        switch (item.kind) {
        case LayoutItem::CommandItem: bar->addAction(Action(item.name)); break;
        case LayoutItem::Separator: {
            QAction* separator = bar->addSeparator();
            if (*item.name) separator->setObjectName(QString::fromLatin1(item.name));
            break;
        }
        case LayoutItem::ItemButtons: CreateEditorButtons(bar, true); break;
        case LayoutItem::ToolButtons: CreateEditorButtons(bar, false); break;
        default: break;
        }
    }
}

void TfrmMain::CreateEditorButtons(QToolBar* bar, bool items) {
    auto* group = new QButtonGroup(this);
    for (const EditorButton& entry : items ? std::span<const EditorButton>(ItemButtons)
                                           : std::span<const EditorButton>(ToolButtons)) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(entry.name));
        SetTag(button, TagHint);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(ToolbarIcon(entry.image));
        button->setIconSize(bar->iconSize());
        button->setToolTip(QString::fromLatin1(entry.hint));
        bar->addWidget(button);
        group->addButton(button, entry.id);
    }
    // Item None and the pencil are down at start.
    group->buttons().front()->setChecked(true);
    if (items) {
        itemButtons_ = group;
        connect(group, &QButtonGroup::idClicked, this,
                [this](int item) { game_->SetEditorItem(Square(item)); });
    } else {
        toolButtons_ = group;
        connect(group, &QButtonGroup::idClicked, this,
                [this](int tool) { game_->SetEditorTool(EditorTool(tool)); });
    }
}

void TfrmMain::CreateToolbars() {
    tbStandard = new QToolBar(this);
    tbStandard->setObjectName("tbStandard");
    tbStandard->setIconSize(QSize(24, 24));
    FillToolbar(tbStandard, *FindLayout(Toolbars(), "tbStandard"));
    addToolBar(Qt::TopToolBarArea, tbStandard);
    tbStandard->hide();

    tbEdit = new QToolBar(this);
    tbEdit->setObjectName("tbEdit");
    tbEdit->setIconSize(QSize(20, 20));
    FillToolbar(tbEdit, *FindLayout(Toolbars(), "tbEdit"));
    // The edit band is long: it gets a row of its own.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, tbEdit);
    tbEdit->hide();
}

void TfrmMain::CreateLevelsPanel() {
    splLevels = new QSplitter(Qt::Horizontal, this);
    splLevels->setObjectName("splLevels");
    splLevels->setChildrenCollapsible(false);

    pnlLevels = new QWidget(splLevels);
    pnlLevels->setObjectName("pnlLevels");
    auto* layout = new QVBoxLayout(pnlLevels);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlLevelsHeader = new QWidget(pnlLevels);
    pnlLevelsHeader->setObjectName("pnlLevelsHeader");
    pnlLevelsHeader->setAutoFillBackground(true);
    pnlLevelsHeader->setBackgroundRole(QPalette::Button);
    auto* header = new QHBoxLayout(pnlLevelsHeader);
    header->setContentsMargins(6, 2, 2, 2);
    lblLevels = new QLabel(QStringLiteral("Levels"), pnlLevelsHeader);
    lblLevels->setObjectName("lblLevels");
    SetTag(lblLevels, TagCaption);
    sbLevelsClose = new QToolButton(pnlLevelsHeader);
    sbLevelsClose->setObjectName("sbLevelsClose");
    SetTag(sbLevelsClose, TagHint);
    sbLevelsClose->setAutoRaise(true);
    sbLevelsClose->setIcon(style()->standardIcon(QStyle::SP_DockWidgetCloseButton));
    sbLevelsClose->setIconSize(QSize(12, 12));
    header->addWidget(lblLevels);
    header->addStretch();
    header->addWidget(sbLevelsClose);
    layout->addWidget(pnlLevelsHeader);

    lvLevels = new LevelListView(*game_, pnlLevels);
    lvLevels->setObjectName("lvLevels");
    SetTag(lvLevels, TagCaption);
    layout->addWidget(lvLevels);

    pbField->setParent(splLevels);
    splLevels->addWidget(pnlLevels);
    splLevels->addWidget(pbField);
    splLevels->setStretchFactor(0, 0);
    splLevels->setStretchFactor(1, 1);
    setCentralWidget(splLevels);
    pnlLevels->hide();

    connect(splLevels, &QSplitter::splitterMoved, this, [this] {
        if (!pnlLevels->isHidden()) levelsWidth_ = pnlLevels->width();
    });
    connect(sbLevelsClose, &QToolButton::clicked, this,
            [this] { shell_->Dispatch("actViewLevels"); });
    connect(lvLevels, &LevelListView::levelActivated, this,
            [this](int index) { shell_->GoToLevel(index); });
    connect(lvLevels, &LevelListView::aboutLevelRequested, this,
            [this](int index) { shell_->ShowLevelProperties(index); });
    connect(lvLevels, &LevelListView::levelMoveRequested, this, [this](int from, int to) {
        LevelSet* set = game_->GetLevelSet();
        if (set == nullptr || from == to) return;
        set->MoveLevel(std::uint16_t(from), std::uint16_t(to));
        game_->SetSetChanged(true);
        // The current level keeps being the same level at its new place.
        int current = game_->GetCurrentLevel();
        if (current == from) current = to;
        else if (from < current && current <= to) --current;
        else if (to <= current && current < from) ++current;
        if (current != game_->GetCurrentLevel()) game_->OpenLevel(current);
        shell_->Repaint();
        shell_->RefreshStatus(true);
    });
}

void TfrmMain::CreateStatusbar() {
    sbStatusbar = statusBar();
    sbStatusbar->setObjectName("sbStatusbar");
    sbStatusbar->setSizeGripEnabled(true);
    statusBar_ = std::make_unique<StatusBar>(sbStatusbar);
    lblLevelProblem = new QLabel(sbStatusbar);
    lblLevelProblem->setObjectName("lblLevelProblem");
    lblLevelProblem->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblLevelProblem->hide();
    sbStatusbar->addPermanentWidget(lblLevelProblem);
    statusPanels = statusBar_.get();
    sbStatusbar->hide();
}

// ---- Panels and places -----------------------------------------------------------------

void TfrmMain::ShowLevelsPanel(bool show) {
    if (!show && !pnlLevels->isHidden()) levelsWidth_ = pnlLevels->width();
    pnlLevels->setVisible(show);
    if (show) {
        const int total = splLevels->width();
        splLevels->setSizes({levelsWidth_, std::max(1, total - levelsWidth_)});
    }
}

void TfrmMain::ShowStatusbar(bool show) { sbStatusbar->setVisible(show); }

int TfrmMain::LevelsPanelWidth() const {
    return pnlLevels->isHidden() ? levelsWidth_ : pnlLevels->width();
}

namespace {

// The size a top-level window takes with its frame; before the window system has framed
// it, the main window's frame stands in.
QSize OuterSize(const QWidget* window, const QWidget* main) {
    QSize outer = window->frameGeometry().size();
    if (outer == window->size())
        outer += main->frameGeometry().size() - main->size();
    return outer;
}

// Moves a frame position so that the whole window lies on the screen.
QPoint OnScreen(QPoint at, QSize outer, const QWidget* main) {
    const QScreen* screen = main->screen();
    if (screen == nullptr) return at;
    const QRect room = screen->availableGeometry();
    return {std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())),
            std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height()))};
}

}  // namespace

QPoint TfrmMain::PositionWindowPlace(QWidget* window) const {
    // Above the status bar at the bottom right, frames allowed for.
    const QRect client = geometry();
    const QSize outer = OuterSize(window, this);
    const int statusTop = sbStatusbar->isHidden()
                              ? client.bottom() + 1
                              : sbStatusbar->mapToGlobal(QPoint(0, 0)).y();
    return OnScreen({client.right() + 1 - outer.width() - 16, statusTop - outer.height() - 16},
                    outer, this);
}

QPoint TfrmMain::QuicksaveWindowPlace(QWidget* window) const {
    const QRect client = geometry();
    const QSize outer = OuterSize(window, this);
    const int coolBar = centralWidget()->geometry().top();
    return OnScreen({client.right() + 1 - outer.width() - 16, client.top() + coolBar + 16}, outer,
                    this);
}

std::uint8_t TfrmMain::PressedItem() const {
    const int id = itemButtons_->checkedId();
    return id < 0 ? None : std::uint8_t(id);
}

void TfrmMain::ShowEditorItem(std::uint8_t item) {
    if (QAbstractButton* button = itemButtons_->button(item)) button->setChecked(true);
}

// ---- Window state ----------------------------------------------------------------------

void TfrmMain::ApplyWindowGeometry() {
    if (!GetSaveWindowPosition()) return;
    if (GetWindowMaximized()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    resize(GetWindowWidth(), GetWindowHeight());
    move(GetWindowLeft(), GetWindowTop());
    FitOnScreen();
}

void TfrmMain::FitOnScreen() {
    // A window kept from a larger screen is shrunk to this one and moved onto it.
    const QScreen* screen = this->screen();
    if (screen == nullptr || isMaximized() || isFullScreen()) return;
    const QSize frame = frameGeometry().size() - size();
    const QSize fitted = size().boundedTo(screen->availableGeometry().size() - frame);
    if (fitted != size()) resize(fitted);
    const QPoint at = OnScreen(frameGeometry().topLeft(), fitted + frame, this);
    if (at != frameGeometry().topLeft()) move(at);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only now does the window system tell the frame's size.
    if (!event->spontaneous()) FitOnScreen();
}

void TfrmMain::ApplyVisualThemeRule() {
    // A themed style draws the bands itself; the classic look gets the sunken edges.
    const bool themed = style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
    const QString sheet = themed ? QString()
                                 : QStringLiteral("QToolBar { border: 1px solid palette(mid); }");
    for (QToolBar* band : {tbStandard, tbEdit}) band->setStyleSheet(sheet);
}

void TfrmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::StyleChange)
        ApplyVisualThemeRule();
    QMainWindow::changeEvent(event);
}

QMenu* TfrmMain::createPopupMenu() {
    auto* menu = new QMenu(this);
    menu->addActions(Menu("pmToolbars")->actions());
    return menu;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Unapplied edits and unsaved changes are asked about before the window goes.
    if (!shell_->MaySetGo()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptDrops() || !event->mimeData()->hasUrls()) return;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
}

void TfrmMain::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(PathFromQString(url.toLocalFile()));
    if (paths.empty()) return;
    event->acceptProposedAction();
    shell_->OpenDroppedFiles(paths);
}

void TfrmMain::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    setAcceptDrops(false);
    if (GetSaveWindowPosition()) {
        if (isMaximized()) {
            SetWindowMaximized(true);
        } else {
            // Full screen is left for the next start: the window as it was before.
            const QRect place = isFullScreen() ? normalGeometry() : QRect(x(), y(), width(), height());
            SetWindowMaximized(false);
            SetWindowWidth(place.width());
            SetWindowHeight(place.height());
            SetWindowLeft(place.x());
            SetWindowTop(place.y());
        }
    }
    SetLevelsViewWidth(LevelsPanelWidth());
    lvLevels->SaveColumnWidths();
}

}  // namespace bw
