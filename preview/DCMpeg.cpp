/*
 * Plays a song or video in a Qt media player, with tag lines above it and a play button, position
 * slider and clock below. Load clears the view and, when "meta" is set, starts a worker job whose
 * tags come back through ShowTags. The file reaches the player at once, or, for a background load,
 * when the single-shot settle_ timer fires StartPlayer. Every player signal leads to
 * UpdateControls, which redraws the button, slider and clock from the player's state. Stop, and
 * hiding the view, halt both the timer and the player.
 */
#include "preview/DCMpeg.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "preview/PreviewFiles.h"
#include "preview/readers/DFileProps.h"

namespace {

// Keeps each text whose name starts with prefix and is longer than it, under its name with the
// prefix removed.
DProps LabelsFrom(const DProps& texts, std::string_view prefix) {
    DProps labels;
    DAutoLock guard(texts.LockObject());
    for (int i = 0; i < texts.Count(); ++i) {
        const std::string_view name = texts.NameAt(i);
        if (NameHasPrefix(name, prefix) && name.size() > prefix.size()) labels.Put(name.substr(prefix.size()), texts.ValueAt(i));
    }
    return labels;
}

// Minutes and zero-padded seconds, with negative times shown as zero. For example, 125400 ms is
// 125 s, shown as "2:05".
QString Clock(qint64 ms) {
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

TagLines ReadSongTags(const std::string& path, const DProps& labels) {
    TagLines lines;
    if (!IsPreviewableFile(path, nullptr)) return lines;
    DFileProps reader;
    reader.Labels(FilePropsKind::SongTag).Assign(labels);
    // Only the song-tag kind is read from the file.
    reader.ReadKinds(path, static_cast<int>(FilePropsKind::SongTag));
    const DProps& tag = reader.Result(FilePropsKind::SongTag);
    DAutoLock guard(tag.LockObject());
    for (int i = 0; i < tag.Count(); ++i) lines.emplace_back(tag.NameAt(i), tag.ValueAt(i));
    return lines;
}

DCMpeg::DCMpeg() : DCViewBase("DCMpeg", {"mpeg", "mp3", "mp4", "mpg", "wmv", "avi", "flv", "wav"}) {
    // Calling start() on a running timer restarts it, so only the last of several quick background
    // loads reaches StartPlayer.
    settle_.setSingleShot(true);
    settle_.setInterval(kMediaSettleMs);
    QObject::connect(&settle_, &QTimer::timeout, [this] { StartPlayer(); });
}

DCMpeg::~DCMpeg() {
    // The timer is stopped first so no pending timeout reaches StartPlayer during destruction;
    // player_ is a QPointer, so it is null if the window already took the player with it.
    settle_.stop();
    if (player_) player_->stop();
}

QWidget* DCMpeg::CreateWindow(QWidget* parent) {
    // The labels are built only if "meta" is set when the window is created.
    if (Flag("meta")) labels_ = LabelsFrom(Texts(), "mpeg.");
    auto* window = new QWidget(parent);
    window->setObjectName("DCMpeg::HostWindow");
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(4, 4, 4, 4);

    tags_ = new QLabel(window);
    tags_->setFont(SettingFont("font"));
    tags_->setTextFormat(Qt::PlainText);
    tags_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tags_->setStyleSheet(QStringLiteral("color: #202020;"));
    layout->addWidget(tags_);

    video_ = new QVideoWidget(window);
    video_->hide();
    // The video widget takes all spare height, and it stays hidden until the player reports video.
    layout->addWidget(video_, 1);
    layout->addStretch(0);

    error_ = new QLabel(window);
    error_->setWordWrap(true);
    error_->setTextFormat(Qt::PlainText);
    error_->setStyleSheet(QStringLiteral("color: #802020;"));
    error_->hide();
    layout->addWidget(error_);

    auto* controls = new QHBoxLayout();
    play_ = new QToolButton(window);
    play_->setIcon(window->style()->standardIcon(QStyle::SP_MediaPlay));
    play_->setToolTip(DisplayText(Text("mpeg.play", "Play or pause")));
    position_ = new QSlider(Qt::Horizontal, window);
    time_ = new QLabel(window);
    controls->addWidget(play_);
    controls->addWidget(position_, 1);
    controls->addWidget(time_);
    layout->addLayout(controls);

    player_ = new QMediaPlayer(window);
    audio_ = new QAudioOutput(window);
    player_->setAudioOutput(audio_);
    player_->setVideoOutput(video_);
    player_->setLoops(1);
    // The volume is capped at kPreviewVolume, and it is never raised above the output's own
    // starting value.
    audio_->setVolume(std::min(audio_->volume(), kPreviewVolume));
    // When the player is unavailable, ready_ is false: Accepts refuses every file and Load shows
    // nothing.
    ready_ = player_->isAvailable();

    QObject::connect(play_, &QToolButton::clicked, window, [this] { TogglePlay(); });
    // sliderMoved fires only when the user drags, so the setValue calls in UpdateControls never
    // seek.
    QObject::connect(position_, &QSlider::sliderMoved, window, [this](int value) {
        if (player_) player_->setPosition(value);
    });
    QObject::connect(player_, &QMediaPlayer::durationChanged, window, [this] { UpdateControls(); });
    QObject::connect(player_, &QMediaPlayer::positionChanged, window, [this] { UpdateControls(); });
    QObject::connect(player_, &QMediaPlayer::playbackStateChanged, window, [this] { UpdateControls(); });
    QObject::connect(player_, &QMediaPlayer::hasVideoChanged, window, [this](bool video) {
        if (video_) video_->setVisible(video);
    });
    QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, window, [this](QMediaPlayer::MediaStatus status) {
        // Rewound at the end, showing the first frame again.
        if (status == QMediaPlayer::EndOfMedia && player_) player_->setPosition(0);
    });
    QObject::connect(player_, &QMediaPlayer::errorOccurred, window, [this](QMediaPlayer::Error, const QString& text) {
        if (!error_) return;
        // An empty error text from the player is replaced by the language's text.
        error_->setText(text.isEmpty() ? DisplayText(Text("mpeg.error", "The file cannot be played.")) : text);
        error_->show();
    });
    UpdateControls();
    return window;
}

QMediaPlayer* DCMpeg::Player() const { return player_; }

QAudioOutput* DCMpeg::AudioOutput() const { return audio_; }

bool DCMpeg::Accepts(const std::string& path) const { return ready_ && DCViewBase::Accepts(path); }

QString DCMpeg::ErrorText() const { return error_ && !error_->isHidden() ? error_->text() : QString(); }

void DCMpeg::Stop() {
    DCViewBase::Stop();
    settle_.stop();
    // stop() is called only while the player is playing or paused.
    if (player_ && player_->playbackState() != QMediaPlayer::StoppedState) player_->stop();
}

void DCMpeg::Show(bool visible) {
    // Playback is stopped before the base class hides the view.
    if (!visible) Stop();
    DCViewBase::Show(visible);
}

void DCMpeg::ClearContent() {
    settle_.stop();
    lines_.clear();
    if (!Window()) return;
    // An empty URL drops the previous file from the player; this is skipped when no source is set.
    if (player_ && !player_->source().isEmpty()) player_->setSource(QUrl());
    if (tags_) tags_->clear();
    if (error_) error_->hide();
    if (video_) video_->hide();
    UpdateControls();
}

int DCMpeg::Load(const std::string& path, bool background) {
    Stop();
    // A non-empty path equal to the current file keeps the loaded media and returns kSame; Stop
    // has already halted playback.
    if (!path.empty() && path == File()) return previewload::kSame;
    ClearContent();
    // The path is recorded before the checks, so File() names it even when nothing is shown.
    Settings().Put("file", path);
    if (path.empty() || !ready_) return previewload::kNotShown;
    if (Flag("meta")) {
        const DProps labels = labels_;
        PreviewWorker* worker = &Worker();
        RunJob(background, [=, this](std::uint64_t generation, const PreviewWorker::StopFlag&) {
            TagLines lines = ReadSongTags(path, labels);
            worker->Deliver(generation, [this, lines = std::move(lines)]() mutable { ShowTags(std::move(lines)); });
        });
    }
    // In the background the player gets the file after kMediaSettleMs; otherwise it gets it at
    // once.
    if (background) settle_.start();
    else StartPlayer();
    return previewload::kShown;
}

void DCMpeg::StartPlayer() {
    // This also runs from the timer, and does nothing if the file was cleared in the meantime.
    if (!player_ || File().empty()) return;
    player_->setSource(PreviewFileUrl(File()));
    if (Flag("auto")) player_->play();
    UpdateControls();
}

void DCMpeg::ShowTags(TagLines lines) {
    // lines_ is kept even when there is no label, so Lines() still reports what was read.
    lines_ = std::move(lines);
    if (!tags_) return;
    QStringList text;
    for (const auto& [name, value] : lines_) text << DisplayText(name) + QStringLiteral(": ") + DisplayText(value);
    tags_->setText(text.join(QLatin1Char('\n')));
}

void DCMpeg::TogglePlay() {
    if (!player_ || File().empty()) return;
    // If the timer has not fired yet, or the source was cleared, the file is set first; the new
    // source is not playing, so play() follows.
    if (player_->source().isEmpty()) StartPlayer();
    if (player_->playbackState() == QMediaPlayer::PlayingState) player_->pause();
    else player_->play();
}

void DCMpeg::UpdateControls() {
    if (!player_ || !play_ || !position_ || !time_) return;
    const bool playing = player_->playbackState() == QMediaPlayer::PlayingState;
    play_->setIcon(play_->style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    play_->setEnabled(!File().empty());
    const qint64 duration = player_->duration();
    // Duration and position are clamped to the int range of the slider. For example, a position
    // past 2^31−1 ms is shown at the slider's end.
    position_->setRange(0, static_cast<int>(std::min<qint64>(duration, INT32_MAX)));
    // While the user holds the slider, its value is left alone so the thumb does not jump back.
    if (!position_->isSliderDown()) position_->setValue(static_cast<int>(std::min<qint64>(player_->position(), INT32_MAX)));
    time_->setText(Clock(player_->position()) + QStringLiteral(" / ") + Clock(duration));
}
