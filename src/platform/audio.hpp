#pragma once
// Sound: OGG files streamed through OpenAL with gain and pitch per voice and loops without a gap,
// and voices that fade out over the mixer's next period when stopped, so that nothing clicks;
// a silent stand-in that still knows how long each sound plays; and a loopback mixer that renders
// one frame of sound at a time for tests.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/devices.hpp"

namespace platform {

/// The sounds loaded so far, shared by every voice: a short sound's bytes, or where a long one
/// (music) lies on disk, to be read as it plays; and its length.
struct SoundFile {
    std::string path;
    std::string bytes;
    std::filesystem::path on_disk;  // set when the bytes stay in the file
    int channels = 1;
    long rate = 44100;
    double seconds = 0;
};

class SoundBank {
  public:
    explicit SoundBank(const rt::Files& files) : files_(files) {}
    /// Reads and checks a file; an invalid id when it is missing or not Ogg Vorbis.
    rt::SoundId load(const std::string& path);
    const SoundFile* get(rt::SoundId id) const;
    /// Sounds loaded from now on whose files are longer than this stay on disk and are read
    /// while they play.
    void keep_in_memory_up_to(std::uintmax_t bytes) { kept_in_memory_ = bytes; }

  private:
    const rt::Files& files_;
    std::uintmax_t kept_in_memory_ = 128 * 1024;
    std::vector<SoundFile> sounds_;
};

class OpenAlAudio final : public rt::Audio {
  public:
    /// The system's sound device; null when there is none.
    static std::unique_ptr<OpenAlAudio> open_device(const rt::Files& files);
    /// A device that plays into memory: each update renders `samples_per_update` stereo
    /// samples at `rate`, which take_mix() hands over. Null when OpenAL cannot make one.
    static std::unique_ptr<OpenAlAudio> open_loopback(const rt::Files& files, int rate = 44100,
                                                      int samples_per_update = 735);
    ~OpenAlAudio() override;

    rt::SoundId load(const std::string& path) override;
    rt::VoiceId play(rt::SoundId sound, bool loop, double gain, double pitch) override;
    void stop(rt::VoiceId voice) override;
    void stop_sound(rt::SoundId sound) override;
    void stop_all() override;
    bool is_playing(rt::SoundId sound) const override;
    bool is_playing(rt::VoiceId voice) const override;
    void set_gain(rt::SoundId sound, double gain) override;
    void update() override;

    /// See SoundBank::keep_in_memory_up_to.
    void keep_in_memory_up_to(std::uintmax_t bytes) { bank_.keep_in_memory_up_to(bytes); }

    /// Loopback only: the interleaved stereo samples (left, right) rendered since the last call.
    std::vector<float> take_mix();

    struct Voice;

  private:
    OpenAlAudio(const rt::Files& files, void* device, void* context, bool loopback, int samples_per_update);
    void fade(Voice& v);
    bool faded(const Voice& v) const;
    void finish(Voice& v);

    SoundBank bank_;
    void* device_;
    void* context_;
    bool loopback_;
    int samples_per_update_;
    double fade_hold_ = 0.1;  // seconds a device takes to mix a fade
    int resampler_;           // OpenAL's number for it; -1 for its default
    std::vector<std::unique_ptr<Voice>> voices_;
    std::int32_t next_voice_ = 0;
    std::vector<float> mix_;
};

/// Plays nothing, but a sound counts as playing for as long as it would have played, in frames.
class NullAudio final : public rt::Audio {
  public:
    explicit NullAudio(const rt::Files& files, int frame_rate = 60) : bank_(files), frame_rate_(frame_rate) {}
    rt::SoundId load(const std::string& path) override { return bank_.load(path); }
    rt::VoiceId play(rt::SoundId sound, bool loop, double gain, double pitch) override;
    void stop(rt::VoiceId voice) override;
    void stop_sound(rt::SoundId sound) override;
    void stop_all() override { voices_.clear(); }
    bool is_playing(rt::SoundId sound) const override;
    bool is_playing(rt::VoiceId voice) const override;
    void set_gain(rt::SoundId, double) override {}
    void update() override;

  private:
    struct Voice {
        rt::VoiceId id;
        rt::SoundId sound;
        bool loop;
        double frames_left;
    };
    SoundBank bank_;
    int frame_rate_;
    std::vector<Voice> voices_;
    std::int32_t next_voice_ = 0;
};

/// Passes everything to another audio device and notes the names of the sounds started (the
/// file name without folder or extension), for the headless driver's report.
class RecordingAudio final : public rt::Audio {
  public:
    explicit RecordingAudio(std::unique_ptr<rt::Audio> inner) : inner_(std::move(inner)) {}
    rt::SoundId load(const std::string& path) override;
    rt::VoiceId play(rt::SoundId sound, bool loop, double gain, double pitch) override;
    void stop(rt::VoiceId voice) override { inner_->stop(voice); }
    void stop_sound(rt::SoundId sound) override { inner_->stop_sound(sound); }
    void stop_all() override { inner_->stop_all(); }
    bool is_playing(rt::SoundId sound) const override { return inner_->is_playing(sound); }
    bool is_playing(rt::VoiceId voice) const override { return inner_->is_playing(voice); }
    void set_gain(rt::SoundId sound, double gain) override { inner_->set_gain(sound, gain); }
    void update() override { inner_->update(); }

    std::vector<std::string> take_started();

  private:
    std::unique_ptr<rt::Audio> inner_;
    std::vector<std::string> names_;  // by sound id
    std::vector<std::string> started_;
};

}  // namespace platform
