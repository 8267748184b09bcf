// The movie player on Qt Multimedia: a video view, and for the "mini" and "full" modes a bar of
// its own (play, pause, stop; "full" adds the position and the volume). Which formats play depends
// on the GStreamer plug-ins installed.
#include "launcher/ui/MovieWnd.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace kobrite {

namespace {

// The root widget holds the video view above the control bar, and Qt's parent ownership frees all
// the widgets. The media player and the audio output are plain members, so they end with this
// object.
class QtPlayer : public MoviePlayer {
public:
    explicit QtPlayer(QWidget* parent)
        : root_(new QWidget(parent)), video_(new QVideoWidget(root_)), bar_(new QWidget(root_))
    {
        auto* v = new QVBoxLayout(root_);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        // Stretch 1 gives the video all the spare height; a hidden bar takes no room.
        v->addWidget(video_, 1);
        v->addWidget(bar_);
        auto* h = new QHBoxLayout(bar_);
        h->setContentsMargins(2, 2, 2, 2);
        auto button = [&](const QString& t) {
            auto* b = new QToolButton(bar_);
            b->setText(t);
            h->addWidget(b);
            return b;
        };
        QToolButton* play = button(QStringLiteral("▶"));
        QToolButton* pause = button(QStringLiteral("❚❚"));
        QToolButton* stop = button(QStringLiteral("■"));
        seek_ = new QSlider(Qt::Horizontal, bar_);
        volume_ = new QSlider(Qt::Horizontal, bar_);
        volume_->setRange(0, 100);
        // Set before valueChanged is connected, so this start value reaches no slot; it matches
        // the full volume a new QAudioOutput has.
        volume_->setValue(100);
        volume_->setMaximumWidth(60);
        h->addWidget(seek_, 1);
        h->addWidget(volume_);
        player_.setVideoOutput(video_);
        player_.setAudioOutput(&audio_);
        // The local buttons hide the methods of the same names, so the lambdas need this-> to
        // reach the methods.
        QObject::connect(play, &QToolButton::clicked, [this] { this->play(); });
        QObject::connect(pause, &QToolButton::clicked, [this] { this->pause(); });
        QObject::connect(stop, &QToolButton::clicked, [this] { this->stop(); });
        // The slider counts in milliseconds: a film of 90 seconds gives the range 0 to 90000.
        QObject::connect(&player_, &QMediaPlayer::durationChanged, seek_, [this](qint64 d) { seek_->setRange(0, int(d)); });
        // While the user holds the handle, playback must not pull it back. setValue does not emit
        // sliderMoved, so following the playback never causes a seek.
        QObject::connect(&player_, &QMediaPlayer::positionChanged, seek_, [this](qint64 p) {
            if (!seek_->isSliderDown())
                seek_->setValue(int(p));
        });
        QObject::connect(seek_, &QSlider::sliderMoved, &player_, [this](int p) { player_.setPosition(p); });
        // The float divisor matters: 50 becomes 0.5, where whole-number division would give 0 for
        // everything below 100.
        QObject::connect(volume_, &QSlider::valueChanged, &audio_, [this](int v) { audio_.setVolume(v / 100.0f); });
        root_->setStyleSheet(QStringLiteral("background: black;"));
        bar_->setStyleSheet(QStringLiteral("background: #303030; color: white;"));
        applyMode();
    }
    QWidget* widget() override { return root_; }
    void setUrl(const QString& p) override { player_.setSource(QUrl::fromLocalFile(p)); }
    // Paused and stopped both give 1, so a caller can't tell them apart here.
    int playState() const override { return player_.playbackState() == QMediaPlayer::PlayingState ? 3 : 1; }
    QString uiMode() const override { return mode_; }
    void setUiMode(const QString& m) override
    {
        mode_ = m;
        applyMode();
    }
    void play() override { player_.play(); }
    void stop() override { player_.stop(); }
    void pause() override { player_.pause(); }
    // Stops first, then drops the source; setUrl can load another file afterwards.
    void close() override
    {
        player_.stop();
        player_.setSource(QUrl());
    }
    QMediaPlayer& player() { return player_; }

private:
    // Compares a lower-case copy, so "Full" works like "full" while uiMode() still returns the
    // caller's spelling. Any other mode, the initial "None" included, hides the bar.
    void applyMode()
    {
        const QString m = mode_.toLower();
        bar_->setVisible(m == u"mini" || m == u"full");
        seek_->setVisible(m == u"full");
        volume_->setVisible(m == u"full");
    }
    QWidget* root_;
    QVideoWidget* video_;
    QWidget* bar_;
    QSlider* seek_ = nullptr;
    QSlider* volume_ = nullptr;
    QMediaPlayer player_;
    QAudioOutput audio_;
    QString mode_ = QStringLiteral("None");
};

} // namespace

std::unique_ptr<MoviePlayer> CreateQtPlayer(QWidget* parent)
{
    return std::make_unique<QtPlayer>(parent);
}

} // namespace kobrite
