// The progress dialog of a solve: it runs one solver plug-in on the level being played (in
// the solver host's helper process), shows the plug-in's status texts, the elapsed time and
// a small animation, lets the player cancel, reports the outcome and hands a found
// solution to the game as redo steps from the start, saving it to the general list when
// AutoSaveComputerSolution is on.
//
// Use (the solver commands of the level menu):
//   if (TfrmSolver::RunSolver(&window, pluginPath, game) == QDialog::Accepted)
//       ... run the Play command ...
// The dialog never blocks the event loop while the plug-in works: the helper's events
// arrive through a socket notifier. Closing it before the result came asks the plug-in to
// stop and ends the helper; none is left running afterwards.
#pragma once

#include "solver/SolverHost.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QSocketNotifier;

namespace bw {

class Game;

// The aviSolver clip's frame size, count and rate.
inline constexpr int SolverAnimationFrameSize = 50;
inline constexpr int SolverAnimationFrames = 34;
inline constexpr int SolverAnimationFramesPerSecond = 15;

// Where the clip lies: program folder + "animations/aviSolver.png", the frames side by
// side in one strip.
std::string SolverAnimationPath();

// An animation control: plays the frames of a strip picture, each as wide as it is high,
// at a fixed rate. Without a picture it shows nothing and plays nothing.
class SolverAnimation : public QLabel {
    Q_OBJECT

public:
    explicit SolverAnimation(QWidget* parent = nullptr);

    // False when the picture cannot be read or holds no whole frame.
    bool Open(const std::string& path);
    int FrameCount() const { return int(frames_.size()); }
    // Loops from the first to the last frame, starting at the first.
    void Play();
    void Stop();
    bool IsPlaying() const { return timer_.isActive(); }
    int CurrentFrame() const { return frame_; }

private:
    void ShowFrame(int frame);

    std::vector<QImage> frames_;
    QTimer timer_;
    QElapsedTimer clock_;
    int frame_ = 0;
};

class TfrmSolver : public QDialog {
    Q_OBJECT

public:
    // Builds and translates the window; nothing runs before Prepare.
    TfrmSolver(std::string pluginPath, Game& game, QWidget* parent = nullptr,
               std::string hostProgram = SolverHostProgram());
    ~TfrmSolver() override;

    // Shows the dialog modally for the plug-in and returns its result: Accepted when the
    // solver finished with code 0 (the solution, if any, waits as redo steps).
    static int RunSolver(QWidget* parent, const std::string& pluginPath, Game& game,
                         const std::string& hostProgram = SolverHostProgram());

    // Loads the clip, asks the plug-in what it exports (a message box when it cannot be
    // loaded or cannot solve), checks its limits, puts the level back to its start and
    // starts the solve. A plug-in that cannot run finishes the dialog at once.
    void Prepare();

    // "59 sec.", "1 min. 0 sec.", "75 min. 15 sec." ...
    static QString ElapsedTimeText(int seconds);

    bool IsFinished() const { return finished_; }
    // The result code handled, SolverFailure before there was one.
    int ResultCode() const { return code_; }
    // The helper process of the running solve, 0 when none runs.
    pid_t HelperPid() const;
    int ElapsedSeconds() const { return elapsed_; }

    QLabel* lblMsg;
    QLabel* lblStatus;
    QLabel* lblTime;
    QPushButton* btnCancel;
    SolverAnimation* aniSolver;
    QTimer* tmrDisplayTimeRunning;

    // The result of the solve, on the user-interface thread.
    void SolverFinished(int code, const std::string& solution = {},
                        const std::string& hostMessage = {});
    // A new status text of the plug-in.
    void StatusChanged(const std::string& status);
    // One tick of the elapsed-time timer.
    void tmrDisplayTimeRunningTimer();

public slots:
    // Every close goes through here. While the solve runs, the plug-in is asked to stop
    // and the dialog closes once the helper has ended (a second close ends it at once).
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ReadSolverEvents();
    void HandleEvents(const std::vector<SolverRun::Event>& events);
    void ShowPluginMessage(const char* key);
    void AutoSaveSolution(const std::string& solution);
    void StopRun();

    std::string pluginPath_;
    std::string hostProgram_;
    Game& game_;
    std::unique_ptr<SolverRun> run_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* poll_ = nullptr;
    bool hasName_ = false;
    int elapsed_ = 0;
    int code_ = SolverFailure;
    bool finished_ = false;
    bool stopRequested_ = false;
    int closeResult_ = QDialog::Rejected;
    bool centred_ = false;
};

}  // namespace bw
