#include "dialogs/TfrmQuicksave.h"

#include "level/SkinMiniature.h"
#include "positions/PositionStore.h"
#include "view/QtText.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <cstdint>

namespace bw {

QImage LevelMiniatureImage(const Level& level) {
    std::array<std::uint8_t, MiniatureColorBytes> color{};
    std::array<std::uint8_t, MiniatureMaskBytes> mask{};
    SkinMiniature miniature{std::span(color), std::span(mask)};
    miniature.DrawLevel(level);

    QImage image(MiniatureSize, MiniatureSize, QImage::Format_ARGB32);
    for (int y = 0; y < MiniatureSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < MiniatureSize; ++x) {
            const std::size_t pixel = std::size_t(y) * MiniatureSize + std::size_t(x);
            if (mask[pixel] == MiniatureMaskWhite) {
                line[x] = qRgba(0, 0, 0, 0);
            } else {
                const std::uint8_t* rgb = &color[pixel * 3];
                line[x] = qRgb(rgb[0], rgb[1], rgb[2]);
            }
        }
    }
    return image;
}

TfrmQuicksave::TfrmQuicksave(QAction* save, QAction* remove, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("frmQuicksave");
    setWindowTitle(QStringLiteral("Quicksave"));

    tbQuicksave = new QToolBar(this);
    tbQuicksave->setObjectName("tbQuicksave");
    tbQuicksave->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (save != nullptr) tbQuicksave->addAction(save);
    if (remove != nullptr) tbQuicksave->addAction(remove);

    lvQuicksaves = new QListWidget(this);
    lvQuicksaves->setObjectName("lvQuicksaves");
    lvQuicksaves->setViewMode(QListView::IconMode);
    lvQuicksaves->setIconSize(QSize(MiniatureSize, MiniatureSize));
    lvQuicksaves->setMovement(QListView::Static);
    lvQuicksaves->setResizeMode(QListView::Adjust);
    lvQuicksaves->setSelectionMode(QAbstractItemView::SingleSelection);
    lvQuicksaves->setGridSize(QSize(MiniatureSize + 24, MiniatureSize + 28));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbQuicksave);
    layout->addWidget(lvQuicksaves);
    resize(280, 220);
}

void TfrmQuicksave::Refresh(const PositionManager* entries) {
    lvQuicksaves->clear();
    if (entries == nullptr) return;
    for (int i = 0; i < entries->Count(); ++i) {
        const PlayingLevel* entry = entries->Item(i);
        if (entry == nullptr) continue;
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(LevelMiniatureImage(*entry))),
                                         ToQString(QuicksaveCaption(*entry)));
        item->setData(Qt::UserRole, i);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        lvQuicksaves->addItem(item);
    }
}

int TfrmQuicksave::SelectedIndex() const {
    const QList<QListWidgetItem*> selected = lvQuicksaves->selectedItems();
    if (selected.isEmpty()) return -1;
    return selected.front()->data(Qt::UserRole).toInt();
}

void TfrmQuicksave::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closeRequested();
}

}  // namespace bw
