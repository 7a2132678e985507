#include "dialogs/TfrmQuicksave.h"

#include "dialogs/DialogParts.h"
#include "level/SkinMiniature.h"
#include "positions/PositionStore.h"
#include "view/QtText.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QPainter>
#include <QListWidget>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace bw {

QImage QuicksavePreview(const Level& level, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int width = level.GetWidth();
    const int height = level.GetHeight();
    if (width == 0 || height == 0 || size <= 0) return image;

    // Only the colours of the miniature are wanted; its buffers stay unused.
    std::array<std::uint8_t, MiniatureColorBytes> color{};
    std::array<std::uint8_t, MiniatureMaskBytes> mask{};
    const SkinMiniature miniature{std::span(color), std::span(mask)};

    // Square edges are rounded from one scale, so neighbouring blocks meet without gaps
    // and the board keeps its proportions.
    const double scale = double(size) / std::max(width, height);
    const double left = (size - width * scale) / 2;
    const double top = (size - height * scale) / 2;
    auto edge = [](double offset, double scaleOf, int index) {
        return int(std::lround(offset + scaleOf * index));
    };
    QPainter painter(&image);
    for (int x = 0; x < width; ++x) {
        const int x0 = edge(left, scale, x);
        const int x1 = edge(left, scale, x + 1);
        for (int y = 0; y < height; ++y) {
            const Square code = level.GetSquare(std::uint8_t(x), std::uint8_t(y));
            if (code == None) continue;
            const MiniatureColor c = miniature.ColorOf(code);
            const int y0 = edge(top, scale, y);
            const int y1 = edge(top, scale, y + 1);
            painter.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), QColor(c.red, c.green, c.blue));
        }
    }
    return image;
}

TfrmQuicksave::TfrmQuicksave(QAction* save, QAction* remove, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("frmQuicksave");
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("Quicksave"));

    tbQuicksave = new QToolBar(this);
    tbQuicksave->setObjectName("tbQuicksave");
    tbQuicksave->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (save != nullptr) tbQuicksave->addAction(save);
    if (remove != nullptr) tbQuicksave->addAction(remove);
    actLoad = new QAction(QStringLiteral("Load"), this);
    actLoad->setObjectName("actLoad");
    SetTag(actLoad, TagCaption);
    actLoad->setEnabled(false);
    tbQuicksave->addAction(actLoad);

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

    connect(lvQuicksaves, &QListWidget::itemSelectionChanged, this,
            [this] { actLoad->setEnabled(SelectedIndex() >= 0); });
    connect(actLoad, &QAction::triggered, this, [this] {
        if (const int index = SelectedIndex(); index >= 0) emit loadRequested(index);
    });
    connect(lvQuicksaves, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item != nullptr) emit loadRequested(item->data(Qt::UserRole).toInt());
    });
    TranslateWindow(this);
}

void TfrmQuicksave::Refresh(const PositionManager* entries) {
    lvQuicksaves->clear();
    actLoad->setEnabled(false);
    if (entries == nullptr) return;
    for (int i = 0; i < entries->Count(); ++i) {
        const PlayingLevel* entry = entries->Item(i);
        if (entry == nullptr) continue;
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(QuicksavePreview(*entry, MiniatureSize))),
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
