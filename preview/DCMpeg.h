#pragma once
// The media view: a player for a song or a video, quiet by default, with the song's ID3 tag
// above it. The player starts only when asked ("auto") or when the play button is pressed;
// its volume is at most a quarter. Errors of the player (no sound device, a format it cannot
// play) are shown in the view, never in a dialog.
//
// Settings: "font" (the tag lines), "meta" (read the song's tag, renamed by the texts whose
// keys begin with "mpeg."), "auto" (start playing when loaded). Accepts mpeg, mp3, mp4, mpg,
// wmv, avi, flv and wav, and only when the player could be set up. In the background the
// player gets the file once the selection has rested a moment, so moving through a folder
// does not start a player for every file passed.
#include <QPointer>
#include <QTimer>

#include "preview/DCViewBase.h"
#include "preview/PictureCanvas.h"

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoWidget;

// The highest volume the view starts a player with.
inline constexpr float kPreviewVolume = 0.25f;
// How long a background load waits before the player gets the file.
inline constexpr int kMediaSettleMs = 250;

class DCMpeg : public DCViewBase {
public:
    DCMpeg();
    ~DCMpeg() override;

    int Load(const std::string& path, bool background) override;
    void Stop() override;
    void Show(bool visible) override;
    bool Accepts(const std::string& path) const override;

    bool PlayerReady() const { return ready_; }
    QMediaPlayer* Player() const;
    QAudioOutput* AudioOutput() const;
    const TagLines& Lines() const { return lines_; }
    // The player's last error as shown (empty when there is none).
    QString ErrorText() const;

protected:
    QWidget* CreateWindow(QWidget* parent) override;
    void ClearContent() override;

private:
    void StartPlayer();
    void ShowTags(TagLines lines);
    void TogglePlay();
    void UpdateControls();

    bool ready_ = false;
    QPointer<QMediaPlayer> player_;
    QPointer<QAudioOutput> audio_;
    QPointer<QVideoWidget> video_;
    QPointer<QLabel> tags_;
    QPointer<QLabel> error_;
    QPointer<QToolButton> play_;
    QPointer<QSlider> position_;
    QPointer<QLabel> time_;
    QTimer settle_;
    TagLines lines_;
    DProps labels_;
};

// The song's ID3 tag of the file at path, renamed by labels.
TagLines ReadSongTags(const std::string& path, const DProps& labels);
