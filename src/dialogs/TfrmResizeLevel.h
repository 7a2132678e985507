// The resize dialog of the editor: the level's new width and height, each 1 to 255,
// preset with its size.
#pragma once

#include <QDialog>

#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QSpinBox;

namespace bw {

class TfrmResizeLevel : public QDialog {
    Q_OBJECT

public:
    TfrmResizeLevel(int width, int height, QWidget* parent = nullptr);

    // Width and height on OK, nothing on Cancel.
    static std::optional<std::pair<int, int>> AskSize(QWidget* parent, int width, int height);

    QLabel* lblWidth;
    QSpinBox* edtWidth;
    QLabel* lblHeight;
    QSpinBox* edtHeight;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

}  // namespace bw
