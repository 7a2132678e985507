#include "view/SoundPlayer.h"

#include "engine/PlayingLevel.h"
#include "view/Skin.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include <map>

namespace bw {

std::optional<int> StepSound(std::int32_t stepResult) {
    if (stepResult & MoveSolved) return SoundFinishLevel;
    if (stepResult & MovePush) return SoundMoveObject;
    if (stepResult & MoveDone) return SoundMove;
    return std::nullopt;
}

namespace {

class SystemSoundPlayer : public SoundPlayer {
public:
    void Play(const std::string& path) override {
        if (path.empty() || Busy()) return;
        QSoundEffect* effect = EffectFor(path);
        if (effect->status() == QSoundEffect::Error) return;
        effect->play();
        current_ = effect;
    }

private:
    // A sound still loading counts as playing: it starts as soon as it is loaded.
    bool Busy() const {
        if (current_ == nullptr) return false;
        return current_->isPlaying() || current_->status() == QSoundEffect::Loading;
    }

    QSoundEffect* EffectFor(const std::string& path) {
        auto found = effects_.find(path);
        if (found != effects_.end()) return found->second.get();
        // A skin names four sounds; after a few skin changes start afresh.
        if (effects_.size() >= 16) {
            effects_.clear();
            current_ = nullptr;
        }
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
        QSoundEffect* raw = effect.get();
        effects_.emplace(path, std::move(effect));
        return raw;
    }

    std::map<std::string, std::unique_ptr<QSoundEffect>> effects_;
    QSoundEffect* current_ = nullptr;
};

}  // namespace

std::unique_ptr<SoundPlayer> MakeSystemSoundPlayer() {
    return std::make_unique<SystemSoundPlayer>();
}

}  // namespace bw
