#include "dialogs/TfrmSolver.h"

#include "config/Config.h"
#include "config/Translation.h"
#include "dialogs/DialogParts.h"
#include "positions/PositionStore.h"
#include "view/Game.h"
#include "view/QtText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include <utility>

namespace bw {

namespace {

// How long a plug-in has to stop after its Terminate before the helper is ended.
constexpr int StopGraceMs = 2000;
constexpr int MessageWidth = 300;

QString Tr(const char* key) { return ToQString(TranslateMessage(key)); }

}  // namespace

std::string SolverAnimationPath() { return GetProgramFolder() + "animations/aviSolver.png"; }

// ---- The animation ---------------------------------------------------------------------

SolverAnimation::SolverAnimation(QWidget* parent) : QLabel(parent) {
    setFixedSize(SolverAnimationFrameSize, SolverAnimationFrameSize);
    // The frame follows the clock, so a late tick skips frames instead of slowing the clip.
    timer_.setInterval(1000 / SolverAnimationFramesPerSecond / 2);
    connect(&timer_, &QTimer::timeout, this, [this] {
        const qint64 shown = clock_.elapsed() * SolverAnimationFramesPerSecond / 1000;
        ShowFrame(int(shown % FrameCount()));
    });
}

bool SolverAnimation::Open(const std::string& path) {
    Stop();
    frames_.clear();
    clear();
    const QImage strip(PathToQString(path));
    const int size = strip.height();
    if (strip.isNull() || size <= 0 || strip.width() < size) return false;
    for (int x = 0; x + size <= strip.width(); x += size) frames_.push_back(strip.copy(x, 0, size, size));
    ShowFrame(0);
    return true;
}

void SolverAnimation::Play() {
    if (frames_.empty()) return;
    clock_.start();
    ShowFrame(0);
    timer_.start();
}

void SolverAnimation::Stop() { timer_.stop(); }

void SolverAnimation::ShowFrame(int frame) {
    if (frame < 0 || frame >= FrameCount()) return;
    if (frame == frame_ && !pixmap().isNull()) return;
    frame_ = frame;
    setPixmap(QPixmap::fromImage(frames_[std::size_t(frame)]));
}

// ---- The dialog ------------------------------------------------------------------------

TfrmSolver::TfrmSolver(std::string pluginPath, Game& game, QWidget* parent,
                       std::string hostProgram)
    : QDialog(parent, DialogWindowFlags),
      pluginPath_(std::move(pluginPath)),
      hostProgram_(std::move(hostProgram)),
      game_(game) {
    setObjectName(QStringLiteral("frmSolver"));
    SetTag(this, TagCaption);
    setWindowTitle(QStringLiteral("Solver"));

    aniSolver = new SolverAnimation(this);
    aniSolver->setObjectName(QStringLiteral("aniSolver"));
    lblMsg = MakeCaptionLabel(this, "lblMsg", QStringLiteral("Calculating..."));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    lblMsg->setFixedWidth(MessageWidth);
    // Filled at run time, so not translated.
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setFixedWidth(MessageWidth);
    lblStatus->setTextFormat(Qt::PlainText);
    lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTime->setVisible(false);
    btnCancel = MakeCancelButton(this);
    btnCancel->setDefault(true);

    tmrDisplayTimeRunning = new QTimer(this);
    tmrDisplayTimeRunning->setObjectName(QStringLiteral("tmrDisplayTimeRunning"));
    tmrDisplayTimeRunning->setInterval(1000);
    connect(tmrDisplayTimeRunning, &QTimer::timeout, this, [this] { tmrDisplayTimeRunningTimer(); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblMsg);
    texts->addWidget(lblStatus);
    texts->addStretch();
    texts->addWidget(lblTime);
    auto* top = new QHBoxLayout;
    top->addWidget(aniSolver, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(texts);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(MakeButtonRow(this, {btnCancel}, "dialogsolver.html").layout);
    // Not resizable: the size follows the texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    TranslateWindow(this);
    tmrDisplayTimeRunning->start();
}

TfrmSolver::~TfrmSolver() {
    // A dialog destroyed without being closed still leaves no helper behind.
    if (run_ && !finished_) run_->Kill();
    StopRun();
}

int TfrmSolver::RunSolver(QWidget* parent, const std::string& pluginPath, Game& game,
                          const std::string& hostProgram) {
    TfrmSolver dialog(pluginPath, game, parent, hostProgram);
    dialog.Prepare();
    return dialog.exec();
}

QString TfrmSolver::ElapsedTimeText(int seconds) {
    if (seconds < 60) return QString::number(seconds) + QStringLiteral(" sec.");
    return QString::number(seconds / 60) + QStringLiteral(" min. ") +
           QString::number(seconds % 60) + QStringLiteral(" sec.");
}

pid_t TfrmSolver::HelperPid() const { return run_ ? run_->Pid() : 0; }

void TfrmSolver::ShowPluginMessage(const char* key) {
    QMessageBox box(QMessageBox::NoIcon, QString(), PathToQString(pluginPath_) + Tr(key),
                    QMessageBox::Ok, this);
    box.exec();
}

void TfrmSolver::Prepare() {
    if (finished_ || run_) return;
    aniSolver->Open(SolverAnimationPath());

    const SolverProbe probe = ProbeSolver(pluginPath_, SolverCaptionNameSize, hostProgram_);
    if (!probe.loaded) {
        ShowPluginMessage("frmSolver_sNotFound");
        return SolverFinished(SolverFailure, {}, probe.error);
    }
    if (!probe.hasSolve && !probe.hasSolveEx) {
        ShowPluginMessage("frmSolver_sNoSolver");
        return SolverFinished(SolverFailure);
    }
    hasName_ = probe.hasName;
    if (probe.hasName)
        setWindowTitle(windowTitle() + QStringLiteral(" (") + ToQString(probe.name) +
                       QStringLiteral(")"));

    PlayingLevel* playing = game_.GetPlayingLevel();
    if (playing == nullptr) return SolverFinished(SolverFailure);
    if (probe.hasConstraints && ExceedsConstraints(*playing, probe.constraints))
        return SolverFinished(SolverConstraintsNotMet);

    playing->Reset();
    // Through the game too, so that no object stays selected with its targets shown.
    game_.BackToStart();
    std::string error;
    run_ = SolverRun::Start(pluginPath_, playing->GetWidth(), playing->GetHeight(),
                            EncodeSolverBoard(*playing), &error, hostProgram_);
    if (!run_) return SolverFinished(SolverFailure, {}, error);

    if (const int fd = run_->EventFd(); fd >= 0) {
        notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadSolverEvents(); });
    }
    // Also looks now and then, in case an event came in while the notifier was off.
    poll_ = new QTimer(this);
    poll_->setInterval(100);
    connect(poll_, &QTimer::timeout, this, [this] { ReadSolverEvents(); });
    poll_->start();
    aniSolver->Play();
}

void TfrmSolver::tmrDisplayTimeRunningTimer() {
    ++elapsed_;
    lblTime->setText(ElapsedTimeText(elapsed_));
    lblTime->setVisible(true);
}

void TfrmSolver::ReadSolverEvents() {
    if (!run_ || finished_) return;
    HandleEvents(run_->ReadEvents(0));
}

void TfrmSolver::HandleEvents(const std::vector<SolverRun::Event>& events) {
    for (const SolverRun::Event& event : events) {
        if (finished_) return;
        if (event.kind == SolverRun::Event::Status) {
            StatusChanged(event.status);
        } else {
            if (stopRequested_ && !(event.code == SolverOk && !event.solution.empty())) {
                // The stop that was asked for: nothing to show, the dialog closes.
                code_ = event.code;
                tmrDisplayTimeRunning->stop();
                StopRun();
                aniSolver->Stop();
                finished_ = true;
                QDialog::done(closeResult_);
                return;
            }
            // Also a solution that came in while the stop was on its way is taken.
            SolverFinished(event.code, event.code == SolverOk ? event.solution : std::string(),
                           event.message);
        }
    }
}

void TfrmSolver::StatusChanged(const std::string& status) { lblStatus->setText(ToQString(status)); }

void TfrmSolver::SolverFinished(int code, const std::string& solution,
                                const std::string& hostMessage) {
    if (finished_) return;
    tmrDisplayTimeRunning->stop();
    code_ = code;
    lblMsg->setText(Tr(SolverMessageKey(code)));
    // What went wrong outside the plug-in's own answer (a crash, a helper that failed).
    if (!hostMessage.empty()) lblStatus->setText(ToQString(hostMessage));

    if (code == SolverOk && !solution.empty()) {
        if (GetAutoSaveComputerSolution()) AutoSaveSolution(solution);
        if (game_.GetMode() == ModePlay && game_.GetPlayingLevel() != nullptr) {
            game_.BackToStart();
            game_.PlayMoves("*" + solution);
        }
    }

    StopRun();
    aniSolver->Stop();
    finished_ = true;
    if (code == SolverOk) accept();
}

void TfrmSolver::AutoSaveSolution(const std::string& solution) {
    const PlayingLevel* playing = game_.GetPlayingLevel();
    if (playing == nullptr) return;
    // A level of its own, so the game's level is not touched by the check.
    PlayingLevel separate = playing->GetStoredLevel() != nullptr
                                ? PlayingLevel(*playing->GetStoredLevel())
                                : *playing;
    separate.Reset();
    separate.PlayMoveString("*" + solution);
    while (separate.CanRedo())
        if (separate.Redo() == 0) break;
    if (!separate.IsSolved()) return;

    std::string name = "Solver";
    if (hasName_) {
        const SolverProbe probe = ProbeSolver(pluginPath_, SolverMenuNameSize, hostProgram_);
        if (probe.loaded && probe.hasName) name = probe.name;
    }
    // The duplicate test keeps a second run of the same solution out of the list.
    (void)SavePosition(&separate, name, GetPositionFilePath(std::string()));
}

void TfrmSolver::StopRun() {
    if (poll_ != nullptr) poll_->stop();
    if (notifier_ != nullptr) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    // Destroying the run reaps its helper.
    run_.reset();
}

void TfrmSolver::done(int result) {
    if (finished_ || !run_) return QDialog::done(result);
    if (!stopRequested_) {
        // The plug-in is asked to stop and the dialog closes when the helper has ended,
        // at the latest after the grace time; the window keeps painting meanwhile.
        stopRequested_ = true;
        closeResult_ = result;
        btnCancel->setEnabled(false);
        run_->RequestStop(StopGraceMs);
    } else {
        // Asked twice: no more waiting.
        run_->Kill();
    }
    ReadSolverEvents();
}

void TfrmSolver::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (centred_) return;
    centred_ = true;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

}  // namespace bw
