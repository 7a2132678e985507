#include "dialogs/TfrmAboutLevelSet.h"

#include "dialogs/DialogParts.h"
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
#include <utility>

namespace bw {

namespace {

constexpr const char* NoScore = "-";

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
    : QDialog(parent, DialogWindowFlags), set_(set) {
    setObjectName(QStringLiteral("frmAboutLevelSet"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("About Levelset"));

    lblName = MakeCaptionLabel(this, "lblName", QStringLiteral("Name:"));
    edtName = MakeEdit(this, "edtName");
    lblAuthor = MakeCaptionLabel(this, "lblAuthor", QStringLiteral("Author:"));
    edtAuthor = MakeEdit(this, "edtAuthor");
    btnAuthorForAll = MakeButton(this, "btnAuthorForAll",
                                 QStringLiteral("Use this name for all levels"), TagCaptionAndHint);
    btnAuthorForAll->setAutoDefault(false);
    lblCopyright = MakeCaptionLabel(this, "lblCopyright", QStringLiteral("Copyright:"));
    edtCopyright = MakeEdit(this, "edtCopyright");
    lblComment = MakeCaptionLabel(this, "lblComment", QStringLiteral("Comment:"));
    memComment = MakeMemo(this, "memComment");
    lblLevelCount = MakeCaptionLabel(this, "lblLevelCount", QStringLiteral("Number of levels:"));
    edtLevelCount = MakeEdit(this, "edtLevelCount", true);
    lblName->setBuddy(edtName);
    lblAuthor->setBuddy(edtAuthor);
    lblCopyright->setBuddy(edtCopyright);
    lblComment->setBuddy(memComment);

    gbScores = new QGroupBox(QStringLiteral("Current user scores"), this);
    gbScores->setObjectName(QStringLiteral("gbScores"));
    SetTag(gbScores, TagCaption);
    lblPercentageSolved =
        MakeCaptionLabel(gbScores, "lblPercentageSolved", QStringLiteral("Percentage solved"));
    edtPercentageSolved = MakeEdit(gbScores, "edtPercentageSolved", true);
    lblTotalMoves =
        MakeCaptionLabel(gbScores, "lblTotalMoves", QStringLiteral("Total moves optimized"));
    edtTotalMoves = MakeEdit(gbScores, "edtTotalMoves", true);
    lblTotalPushes =
        MakeCaptionLabel(gbScores, "lblTotalPushes", QStringLiteral("Total pushes optimized"));
    edtTotalPushes = MakeEdit(gbScores, "edtTotalPushes", true);

    btnOK = MakeOkButton(this);
    btnCancel = MakeCancelButton(this);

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
    const ButtonRow buttons =
        MakeButtonRow(this, {btnOK, btnCancel}, "dialogaboutlevelset.html");
    btnHelp = buttons.help;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(gbScores);
    layout->addLayout(buttons.layout);

    connect(btnAuthorForAll, &QPushButton::clicked, this,
            &TfrmAboutLevelSet::btnAuthorForAllClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmAboutLevelSet::btnOKClick);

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
    texts_.Add(edtName, [this](std::string text) { set_.SetTitle(std::move(text)); });
    texts_.Add(edtAuthor, [this](std::string text) { set_.SetAuthor(std::move(text)); });
    texts_.Add(edtCopyright, [this](std::string text) { set_.SetCopyright(std::move(text)); });
    texts_.Add(memComment, [this](std::string text) { set_.SetDescription(std::move(text)); });
    resize(480, 420);
    edtName->setFocus();
}

void TfrmAboutLevelSet::btnAuthorForAllClick() { authorForAll_ = edtAuthor->text(); }

bool TfrmAboutLevelSet::WriteChanges() {
    bool changed = texts_.WriteChanges();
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
