#include "platform/audio.hpp"

#include "platform/files.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

namespace {

// ---- Ogg Vorbis read from memory -------------------------------------------------------------

struct MemoryStream {
    const std::string* bytes = nullptr;
    std::size_t pos = 0;
};

std::size_t memory_read(void* out, std::size_t size, std::size_t count, void* source) {
    auto& s = *static_cast<MemoryStream*>(source);
    std::size_t wanted = size * count, left = s.bytes->size() - s.pos, n = std::min(wanted, left);
    std::memcpy(out, s.bytes->data() + s.pos, n);
    s.pos += n;
    return size ? n / size : 0;
}

int memory_seek(void* source, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.pos)
                                            : static_cast<ogg_int64_t>(s.bytes->size());
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(s.bytes->size())) return -1;
    s.pos = static_cast<std::size_t>(to);
    return 0;
}

long memory_tell(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->pos);
}

constexpr ov_callbacks memory_callbacks{memory_read, memory_seek, nullptr, memory_tell};

/// Where a sound longer than `kept` bytes lies on disk, when the files are the game's own
/// folders; else empty.
std::filesystem::path long_file(const rt::Files& files, const std::string& path, std::uintmax_t kept) {
    auto disk = dynamic_cast<const DiskFiles*>(&files);
    if (!disk) return {};
    auto found = disk->locate(path);
    std::error_code error;
    if (!found || std::filesystem::file_size(*found, error) <= kept || error) return {};
    return *found;
}

/// Opens a sound for decoding, from memory or from its file.
bool open_sound(const SoundFile& sound, MemoryStream& stream, OggVorbis_File& vf) {
    if (!sound.on_disk.empty()) return ov_fopen(sound.on_disk.c_str(), &vf) == 0;
    stream = {&sound.bytes, 0};
    return ov_open_callbacks(&stream, &vf, nullptr, 0, memory_callbacks) == 0;
}

constexpr int stream_buffers = 4;
constexpr int buffer_samples = 8192;  // per channel; four of them hold most of a second
// The game uses no effects, so its voices need no sends to them; each of the voices that OpenAL
// makes up front is then smaller.
constexpr ALCint effect_sends = 0;
// The most voices the game plays at once: each of its 44 sounds and 17 tracks once (a sound
// started again stops its last voice, a track the others), and as many again still fading out;
// its files are mono. OpenAL Soft takes these as the least it must offer, and makes 256.
constexpr ALCint mono_voices = 124;
constexpr ALCint stereo_voices = 4;

/// The game's context on a device just opened, made current: the device's own attributes first,
/// then the voices and sends the game asks for. When that fails the device is closed and nullptr
/// is given back.
ALCcontext* open_context(ALCdevice* device, std::vector<ALCint> attributes) {
    attributes.insert(attributes.end(), {ALC_MAX_AUXILIARY_SENDS, effect_sends, ALC_MONO_SOURCES, mono_voices,
                                         ALC_STEREO_SOURCES, stereo_voices, 0});
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return context;
}

/// The finest of the resamplers that OpenAL offers for a source (its sinc ones: what the PAL
/// mode's slower speed needs to keep the highs clean); -1 when it offers no choice.
ALint finest_resampler() {
    if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return -1;
    auto name_of = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
    if (!name_of) return -1;
    ALint finest = -1;
    for (ALint n = 0; n < alGetInteger(AL_NUM_RESAMPLERS_SOFT); ++n) {
        const ALchar* name = name_of(AL_RESAMPLER_NAME_SOFT, n);
        // Listed from the coarsest to the finest.
        if (name && std::strstr(name, "Sinc")) finest = n;
    }
    return finest;
}

}  // namespace

// ---- The bank ----------------------------------------------------------------------------------

rt::SoundId SoundBank::load(const std::string& path) {
    for (std::size_t n = 0; n < sounds_.size(); ++n)
        if (sounds_[n].path == path) return rt::SoundId{static_cast<std::int32_t>(n)};
    SoundFile sound{path};
    sound.on_disk = long_file(files_, path, kept_in_memory_);
    if (sound.on_disk.empty()) {
        auto bytes = files_.read(path);
        if (!bytes) {
            std::fprintf(stderr, "cannot read the sound %s\n", path.c_str());
            return {};
        }
        sound.bytes = std::move(*bytes);
    }
    MemoryStream stream;
    OggVorbis_File vf;
    if (!open_sound(sound, stream, vf)) {
        std::fprintf(stderr, "the sound %s is not Ogg Vorbis\n", path.c_str());
        return {};
    }
    vorbis_info* info = ov_info(&vf, -1);
    sound.channels = info->channels;
    sound.rate = info->rate;
    sound.seconds = ov_time_total(&vf, -1);
    ov_clear(&vf);
    if (sound.channels < 1 || sound.channels > 2) {
        std::fprintf(stderr, "the sound %s has %d channels; one or two are played\n", path.c_str(),
                     sound.channels);
        return {};
    }
    sounds_.push_back(std::move(sound));
    return rt::SoundId{static_cast<std::int32_t>(sounds_.size() - 1)};
}

const SoundFile* SoundBank::get(rt::SoundId id) const {
    if (!id.valid() || static_cast<std::size_t>(id.id) >= sounds_.size()) return nullptr;
    return &sounds_[static_cast<std::size_t>(id.id)];
}

// ---- OpenAL ------------------------------------------------------------------------------------

struct OpenAlAudio::Voice {
    rt::VoiceId id;
    rt::SoundId sound;
    const SoundFile* file = nullptr;
    bool loop = false;
    bool stream_ended = false;
    /// A stopped voice is first turned down to silence, which the mixer spreads over the next
    /// stretch that it mixes, so that it ends without a click; it counts as stopped at once.
    bool fading = false;
    int mixes_since_fade = 0;  // loopback only
    std::chrono::steady_clock::time_point fade_began;
    ALuint source = 0;
    ALuint buffers[stream_buffers] = {};
    MemoryStream stream;
    OggVorbis_File vf{};
    std::vector<char> pcm;

    /// Decodes the next piece into a buffer; false when nothing is left. A loop goes back to
    /// the first sample inside the stream, so the seam is as seamless as the file.
    bool fill(ALuint buffer) {
        std::size_t frame_bytes = static_cast<std::size_t>(2 * file->channels);
        pcm.resize(buffer_samples * frame_bytes);
        std::size_t got = 0;
        bool rewound_empty = false;
        while (got < pcm.size()) {
            int section = 0;
            long n = ov_read(&vf, pcm.data() + got, static_cast<int>(pcm.size() - got), 0, 2, 1, &section);
            if (n == OV_HOLE) continue;
            if (n < 0) break;
            if (n == 0) {
                if (!loop || rewound_empty || ov_pcm_seek(&vf, 0) != 0) break;
                rewound_empty = got == 0;  // an empty file would loop forever
                continue;
            }
            rewound_empty = false;
            got += static_cast<std::size_t>(n);
        }
        got -= got % frame_bytes;
        if (got == 0) {
            stream_ended = true;
            return false;
        }
        alBufferData(buffer, file->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(got), static_cast<ALsizei>(file->rate));
        return true;
    }
};

OpenAlAudio::OpenAlAudio(const rt::Files& files, void* device, void* context, bool loopback,
                         int samples_per_update)
    : bank_(files),
      device_(device),
      context_(context),
      loopback_(loopback),
      samples_per_update_(samples_per_update),
      resampler_(finest_resampler()) {}

std::unique_ptr<OpenAlAudio> OpenAlAudio::open_device(const rt::Files& files) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = open_context(device, {});
    if (!context) return nullptr;
    auto audio = std::unique_ptr<OpenAlAudio>(new OpenAlAudio(files, device, context, false, 0));
    // A fade is mixed within a period or two of the device's; four are waited for.
    ALCint periods_per_second = 0;
    alcGetIntegerv(device, ALC_REFRESH, 1, &periods_per_second);
    if (periods_per_second > 0) audio->fade_hold_ = std::clamp(4.0 / periods_per_second, 0.05, 0.25);
    return audio;
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::open_loopback(const rt::Files& files, int rate,
                                                        int samples_per_update) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return nullptr;
    ALCdevice* device = open(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = open_context(device, {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                                ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, rate});
    if (!context) return nullptr;
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(files, device, context, true, samples_per_update));
}

OpenAlAudio::~OpenAlAudio() {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    for (auto& v : voices_) finish(*v);
    voices_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

rt::SoundId OpenAlAudio::load(const std::string& path) {
    return bank_.load(path);
}

rt::VoiceId OpenAlAudio::play(rt::SoundId sound, bool loop, double gain, double pitch) {
    const SoundFile* file = bank_.get(sound);
    if (!file) return {};
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    auto v = std::make_unique<Voice>();
    v->id = rt::VoiceId{next_voice_++};
    v->sound = sound;
    v->file = file;
    v->loop = loop;
    if (!open_sound(*file, v->stream, v->vf)) return {};
    alGetError();
    alGenSources(1, &v->source);
    if (alGetError() != AL_NO_ERROR) {  // every voice is taken
        ov_clear(&v->vf);
        return {};
    }
    alGenBuffers(stream_buffers, v->buffers);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &v->source);
        ov_clear(&v->vf);
        return {};
    }
    alSourcei(v->source, AL_SOURCE_RELATIVE, AL_TRUE);
    if (resampler_ >= 0) alSourcei(v->source, AL_SOURCE_RESAMPLER_SOFT, resampler_);
    alSource3f(v->source, AL_POSITION, 0, 0, 0);
    alSourcef(v->source, AL_GAIN, static_cast<ALfloat>(std::max(0.0, gain)));
    alSourcef(v->source, AL_PITCH, static_cast<ALfloat>(std::clamp(pitch, 0.01, 10.0)));
    int queued = 0;
    for (ALuint buffer : v->buffers) {
        if (!v->fill(buffer)) break;
        alSourceQueueBuffers(v->source, 1, &buffer);
        ++queued;
    }
    if (queued > 0) alSourcePlay(v->source);
    rt::VoiceId id = v->id;
    voices_.push_back(std::move(v));
    return id;
}

void OpenAlAudio::finish(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
    alDeleteBuffers(stream_buffers, v.buffers);
    ov_clear(&v.vf);
    v.source = 0;
}

void OpenAlAudio::fade(Voice& v) {
    alSourcef(v.source, AL_GAIN, 0);
    v.fading = true;
    v.fade_began = std::chrono::steady_clock::now();
}

bool OpenAlAudio::faded(const Voice& v) const {
    // The loopback mixes only in update(), so one mix after the fade holds it whole. A device
    // mixes on its own clock, a period at a time: after a few periods the fade has been mixed.
    if (loopback_) return v.mixes_since_fade > 0;
    return std::chrono::steady_clock::now() - v.fade_began >= std::chrono::duration<double>(fade_hold_);
}

void OpenAlAudio::stop(rt::VoiceId voice) {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    for (auto& v : voices_)
        if (v->id == voice && !v->fading) fade(*v);
}

void OpenAlAudio::stop_sound(rt::SoundId sound) {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    for (auto& v : voices_)
        if (v->sound == sound && !v->fading) fade(*v);
}

void OpenAlAudio::stop_all() {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    for (auto& v : voices_)
        if (!v->fading) fade(*v);
}

bool OpenAlAudio::is_playing(rt::SoundId sound) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](auto& v) { return v->sound == sound && !v->fading; });
}

bool OpenAlAudio::is_playing(rt::VoiceId voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](auto& v) { return v->id == voice && !v->fading; });
}

void OpenAlAudio::set_gain(rt::SoundId sound, double gain) {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    for (auto& v : voices_)
        if (v->sound == sound && !v->fading)
            alSourcef(v->source, AL_GAIN, static_cast<ALfloat>(std::max(0.0, gain)));
}

void OpenAlAudio::update() {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    std::erase_if(voices_, [&](auto& owned) {
        Voice& v = *owned;
        ALint processed = 0, queued = 0, state = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(v.source, 1, &buffer);
            if (!v.stream_ended && v.fill(buffer)) alSourceQueueBuffers(v.source, 1, &buffer);
        }
        alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // Starved after a stall: go on from what is queued.
        if (state != AL_PLAYING && queued > 0) alSourcePlay(v.source);
        if ((queued == 0 && v.stream_ended) || (v.fading && faded(v))) {
            finish(v);
            return true;
        }
        return false;
    });
    if (loopback_) {
        static auto render =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        std::size_t at = mix_.size();
        mix_.resize(at + static_cast<std::size_t>(samples_per_update_) * 2);
        render(static_cast<ALCdevice*>(device_), mix_.data() + at, samples_per_update_);
        for (auto& v : voices_)
            if (v->fading) ++v->mixes_since_fade;
    }
}

std::vector<float> OpenAlAudio::take_mix() {
    return std::exchange(mix_, {});
}

// ---- Silence ----------------------------------------------------------------------------------

rt::VoiceId NullAudio::play(rt::SoundId sound, bool loop, double, double pitch) {
    const SoundFile* file = bank_.get(sound);
    if (!file) return {};
    rt::VoiceId id{next_voice_++};
    double frames = file->seconds * frame_rate_ / std::clamp(pitch, 0.01, 10.0);
    voices_.push_back({id, sound, loop, frames});
    return id;
}

void NullAudio::stop(rt::VoiceId voice) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void NullAudio::stop_sound(rt::SoundId sound) {
    std::erase_if(voices_, [&](const Voice& v) { return v.sound == sound; });
}

bool NullAudio::is_playing(rt::SoundId sound) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sound == sound; });
}

bool NullAudio::is_playing(rt::VoiceId voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

void NullAudio::update() {
    std::erase_if(voices_, [](Voice& v) {
        v.frames_left -= 1;
        return !v.loop && v.frames_left <= 0;
    });
}

// ---- Recording ---------------------------------------------------------------------------------

rt::SoundId RecordingAudio::load(const std::string& path) {
    rt::SoundId id = inner_->load(path);
    if (id.valid()) {
        std::string name = path.substr(path.find_last_of("/\\") + 1);
        name = name.substr(0, name.rfind('.'));
        if (names_.size() <= static_cast<std::size_t>(id.id))
            names_.resize(static_cast<std::size_t>(id.id) + 1);
        names_[static_cast<std::size_t>(id.id)] = name;
    }
    return id;
}

rt::VoiceId RecordingAudio::play(rt::SoundId sound, bool loop, double gain, double pitch) {
    rt::VoiceId voice = inner_->play(sound, loop, gain, pitch);
    if (voice.valid() && static_cast<std::size_t>(sound.id) < names_.size())
        started_.push_back(names_[static_cast<std::size_t>(sound.id)]);
    return voice;
}

std::vector<std::string> RecordingAudio::take_started() {
    return std::exchange(started_, {});
}

}  // namespace platform
