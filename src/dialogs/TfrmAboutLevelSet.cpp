#include "dialogs/TfrmAboutLevelSet.h"

#include "dialogs/Help.h"
#include "dialogs/TranslateWindow.h"
#include "level/LevelSet.h"
#include "view/QtText.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>

namespace bw {

namespace {

constexpr const char* NoScore = "-";

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    SetTag(label, TagCaption);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, bool readOnly = false) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    return edit;
}

// "%.4g" without the locale's decimal separator.
std::string FourSignificantDigits(double value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string PercentageSolvedText(int levels, int solved) {
    if (levels <= 0) return NoScore;
    return FourSignificantDigits(100.0 * solved / levels) + " % (" + std::to_string(solved) + ")";
}

std::string TotalOptimizedText(int levels, std::uint64_t moves, std::uint64_t pushes) {
    if (levels <= 0) return NoScore;
    return std::to_string(moves) + "/" + std::to_string(pushes);
}

LevelSetScoreTexts ScoreTexts(const LevelSetScores& scores) {
    return {PercentageSolvedText(scores.levels, scores.solved),
            TotalOptimizedText(scores.levels, scores.movesByMoves, scores.pushesByMoves),
            TotalOptimizedText(scores.levels, scores.movesByPushes, scores.pushesByPushes)};
}

TfrmAboutLevelSet::TfrmAboutLevelSet(LevelSet& set,
                                     const std::vector<PositionData>& personalRecords,
                                     QWidget* parent)
    : QDialog(parent), set_(set) {
    setObjectName(QStringLiteral("frmAboutLevelSet"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("About Levelset"));

    lblName = MakeLabel(this, "lblName", "Name:");
    edtName = MakeEdit(this, "edtName");
    lblAuthor = MakeLabel(this, "lblAuthor", "Author:");
    edtAuthor = MakeEdit(this, "edtAuthor");
    btnAuthorForAll = new QPushButton(QStringLiteral("Use this name for all levels"), this);
    btnAuthorForAll->setObjectName(QStringLiteral("btnAuthorForAll"));
    SetTag(btnAuthorForAll, TagCaptionAndHint);
    btnAuthorForAll->setAutoDefault(false);
    lblCopyright = MakeLabel(this, "lblCopyright", "Copyright:");
    edtCopyright = MakeEdit(this, "edtCopyright");
    lblComment = MakeLabel(this, "lblComment", "Comment:");
    memComment = new QPlainTextEdit(this);
    memComment->setObjectName(QStringLiteral("memComment"));
    memComment->setTabChangesFocus(true);
    lblLevelCount = MakeLabel(this, "lblLevelCount", "Number of levels:");
    edtLevelCount = MakeEdit(this, "edtLevelCount", true);
    lblName->setBuddy(edtName);
    lblAuthor->setBuddy(edtAuthor);
    lblCopyright->setBuddy(edtCopyright);
    lblComment->setBuddy(memComment);

    gbScores = new QGroupBox(QStringLiteral("Current user scores"), this);
    gbScores->setObjectName(QStringLiteral("gbScores"));
    SetTag(gbScores, TagCaption);
    lblPercentageSolved = MakeLabel(gbScores, "lblPercentageSolved", "Percentage solved");
    edtPercentageSolved = MakeEdit(gbScores, "edtPercentageSolved", true);
    lblTotalMoves = MakeLabel(gbScores, "lblTotalMoves", "Total moves optimized");
    edtTotalMoves = MakeEdit(gbScores, "edtTotalMoves", true);
    lblTotalPushes = MakeLabel(gbScores, "lblTotalPushes", "Total pushes optimized");
    edtTotalPushes = MakeEdit(gbScores, "edtTotalPushes", true);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    SetTag(btnOK, TagCaption);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    SetTag(btnCancel, TagCaption);

    auto* author = new QHBoxLayout;
    author->addWidget(edtAuthor, 1);
    author->addWidget(btnAuthorForAll);
    auto* fields = new QFormLayout;
    fields->addRow(lblName, edtName);
    fields->addRow(lblAuthor, author);
    fields->addRow(lblCopyright, edtCopyright);
    fields->addRow(lblComment, memComment);
    fields->addRow(lblLevelCount, edtLevelCount);
    auto* scores = new QFormLayout(gbScores);
    scores->addRow(lblPercentageSolved, edtPercentageSolved);
    scores->addRow(lblTotalMoves, edtTotalMoves);
    scores->addRow(lblTotalPushes, edtTotalPushes);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    btnHelp = AddHelpButton(this, buttons, "dialogaboutlevelset.html");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(gbScores);
    layout->addLayout(buttons);

    connect(btnAuthorForAll, &QPushButton::clicked, this,
            &TfrmAboutLevelSet::btnAuthorForAllClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAboutLevelSet::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    TranslateWindow(this);

    edtName->setText(ToQString(set.GetTitle()));
    edtAuthor->setText(ToQString(set.GetAuthor()));
    edtCopyright->setText(ToQString(set.GetCopyright()));
    memComment->setPlainText(ToQString(set.GetDescription()));
    edtLevelCount->setText(QString::number(set.GetCount()));
    const LevelSetScoreTexts texts = ScoreTexts(ComputeLevelSetScores(set, personalRecords));
    edtPercentageSolved->setText(QString::fromStdString(texts.percentageSolved));
    edtTotalMoves->setText(QString::fromStdString(texts.totalMoves));
    edtTotalPushes->setText(QString::fromStdString(texts.totalPushes));
    // The texts as the boxes show them stand for the set's: one nobody touched is not
    // written back, even where a box cannot give its bytes back exactly.
    name_ = edtName->text();
    author_ = edtAuthor->text();
    copyright_ = edtCopyright->text();
    comment_ = memComment->toPlainText();
    resize(480, 420);
    edtName->setFocus();
}

void TfrmAboutLevelSet::btnAuthorForAllClick() { authorForAll_ = edtAuthor->text(); }

bool TfrmAboutLevelSet::WriteChanges() {
    bool changed = false;
    if (edtName->text() != name_) {
        set_.SetTitle(FromQString(edtName->text()));
        changed = true;
    }
    if (edtAuthor->text() != author_) {
        set_.SetAuthor(FromQString(edtAuthor->text()));
        changed = true;
    }
    if (edtCopyright->text() != copyright_) {
        set_.SetCopyright(FromQString(edtCopyright->text()));
        changed = true;
    }
    if (memComment->toPlainText() != comment_) {
        set_.SetDescription(FromQString(memComment->toPlainText()));
        changed = true;
    }
    if (!authorForAll_.isEmpty()) {
        const std::string author = FromQString(authorForAll_);
        for (std::uint16_t k = 0; k < set_.GetCount(); ++k)
            if (StoredLevel* level = set_.GetLevel(k)) level->SetAuthor(author);
        changed = true;
    }
    return changed;
}

void TfrmAboutLevelSet::btnOKClick() {
    changed_ = WriteChanges();
    accept();
}

bool TfrmAboutLevelSet::Run(QWidget* parent, LevelSet& set,
                            const std::vector<PositionData>& personalRecords) {
    TfrmAboutLevelSet dialog(set, personalRecords, parent);
    return dialog.exec() == QDialog::Accepted && dialog.changed_;
}

}  // namespace bw
