/*
 * Composes the game's effects and its two music loops in code. Each builder layers tones, notes
 * and noise on a SoundSynth, placed by start time and length in seconds, and Finish turns the
 * layers into a clip at the given peak. The SoundSet constructor runs the builders once and stores
 * the effects by cue number; after that the set only hands out clips, gains and lengths.
 */
#include "game/sound/SoundSet.h"

#include "game/sound/SoundSynth.h"

#include <array>

namespace Skater {

namespace {

using Wave = SoundSynth::Wave;
using engine::audio::AudioClip;

// At 120 beats a minute a beat is 0.5 s and a bar 2 s, so the eight-bar match loop lasts 16 s and
// the four-bar result loop 8 s.
constexpr float kBeat = 60.0f / SoundSet::kBeatsPerMinute;
constexpr float kBar = 4.0f * kBeat;
// The loops are mixed to this peak: with MusicGain and EffectsGain the music's level sits
// within about 5 dB of the effects' (RMS over a match), and the output's limiter takes the
// sum's peaks.
constexpr float kMusicPeak = 0.98f;

// MIDI numbers of C major's notes used below.
constexpr int C3 = 48, C4 = 60, E4 = 64, G4 = 67, C5 = 72, E5 = 76, G5 = 79, C6 = 84, E6 = 88,
              G6 = 91, C7 = 96, A6 = 93;

// The progression both loops play, a bar each: C, Am, F, G (root, third, fifth).
constexpr std::array<std::array<int, 3>, 4> kChords = {
    {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};

// Noise without any pitched tone, finished at the lowest peak of the effects, since strokes repeat
// throughout a match.
AudioClip Push() {
    SoundSynth s(0.16f, false);
    s.Noise(0.0f, 0.16f, 0.25f, 1.0f, 0.03f, 0.05f);
    s.Noise(0.0f, 0.10f, 0.8f, 0.3f, 0.01f, 0.03f); // the blade's hiss
    return s.Finish(0.45f);
}

// The two frequencies are the start and end of a glide, here one octave up from G4 to G5.
AudioClip Jump() {
    SoundSynth s(0.2f, false);
    s.Tone(0.0f, 0.2f, SoundSynth::NoteHz(G4), SoundSynth::NoteHz(G5), Wave::Triangle, 1.0f, 0.005f,
           0.08f);
    s.Noise(0.0f, 0.12f, 0.5f, 0.25f, 0.005f, 0.04f);
    return s.Finish(0.8f);
}

// Two voices a fifth apart climb an octave together, which sets this apart from the single voice
// of the plain jump.
AudioClip SpinJump() {
    SoundSynth s(0.4f, false);
    s.Tone(0.0f, 0.4f, SoundSynth::NoteHz(C5), SoundSynth::NoteHz(C6), Wave::Square, 0.6f, 0.01f,
           0.18f);
    s.Tone(0.0f, 0.4f, SoundSynth::NoteHz(G5), SoundSynth::NoteHz(G6), Wave::Sine, 0.4f, 0.01f,
           0.18f);
    s.Noise(0.0f, 0.35f, 0.6f, 0.5f, 0.08f, 0.12f); // the whoosh of the turn
    return s.Finish(0.85f);
}

AudioClip Land() {
    SoundSynth s(0.14f, false);
    s.Tone(0.0f, 0.14f, 130.0f, 55.0f, Wave::Sine, 1.0f, 0.002f, 0.05f);
    s.Noise(0.0f, 0.1f, 0.4f, 0.5f, 0.002f, 0.03f);
    return s.Finish(0.75f);
}

AudioClip Clash() {
    SoundSynth s(0.45f, false);
    // Inharmonic partials make the metal; the burst of noise is the hit.
    s.Tone(0.0f, 0.45f, 1046.5f, 1046.5f, Wave::Sine, 0.6f, 0.001f, 0.15f);
    s.Tone(0.0f, 0.45f, 2637.0f, 2637.0f, Wave::Sine, 0.35f, 0.001f, 0.1f);
    s.Tone(0.0f, 0.45f, 3700.0f, 3700.0f, Wave::Sine, 0.25f, 0.001f, 0.07f);
    s.Noise(0.0f, 0.06f, 1.0f, 0.7f, 0.001f, 0.015f);
    return s.Finish(0.85f);
}

AudioClip Knockdown() {
    SoundSynth s(0.55f, false);
    s.Tone(0.0f, 0.3f, 110.0f, 40.0f, Wave::Sine, 1.0f, 0.002f, 0.1f);
    // Enters 0.02 s after the low thump and falls an octave, ending at 0.52 s, inside the 0.55 s
    // clip.
    s.Tone(0.02f, 0.5f, SoundSynth::NoteHz(C5), SoundSynth::NoteHz(C4), Wave::Square, 0.4f, 0.005f,
           0.2f);
    s.Noise(0.0f, 0.25f, 0.5f, 0.6f, 0.002f, 0.07f);
    return s.Finish(0.95f);
}

AudioClip TokenOut() {
    SoundSynth s(0.08f, false);
    s.Note(0.0f, 0.08f, E6, Wave::Square, 1.0f, 0.002f, 0.03f);
    return s.Finish(0.5f);
}

// C6 is the root of the key, so the major-scale steps that MatchSounds::Token adds to it land on
// notes of C major.
AudioClip TokenIn() {
    SoundSynth s(0.22f, false);
    s.Note(0.0f, 0.22f, C6, Wave::Bell, 1.0f, 0.002f, 0.08f);
    return s.Finish(0.6f);
}

AudioClip Gate() {
    SoundSynth s(0.45f, false);
    const std::array<int, 4> notes = {C5, E5, G5, C6};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Each note starts 0.05 s after the one before and is shortened by the same amount, so the
        // four build up into a chord and end together at 0.45 s. The last one starts at 0.15 s and
        // lasts 0.30 s.
        s.Note(0.05f * static_cast<float>(i), 0.45f - 0.05f * static_cast<float>(i), notes[i],
               Wave::Square, 0.5f, 0.003f, 0.12f);
    }
    return s.Finish(0.8f);
}

AudioClip Crown() {
    SoundSynth s(0.5f, false);
    s.Note(0.0f, 0.5f, G6, Wave::Bell, 0.8f, 0.002f, 0.15f);
    // A fourth above the first note; 0.08 s plus 0.42 s ends exactly with the clip.
    s.Note(0.08f, 0.42f, C7, Wave::Bell, 0.8f, 0.002f, 0.15f);
    return s.Finish(0.7f);
}

// Shared by both clock cues: the constructor passes A6 for the ordinary tick and C7, three
// semitones higher, for the last one.
AudioClip Tick(int midi) {
    SoundSynth s(0.06f, false);
    s.Note(0.0f, 0.06f, midi, Wave::Sine, 1.0f, 0.001f, 0.015f);
    s.Noise(0.0f, 0.01f, 1.0f, 0.4f, 0.0f, 0.003f);
    return s.Finish(0.6f);
}

AudioClip Win() {
    SoundSynth s(1.5f, false);
    const std::array<int, 4> run = {C5, E5, G5, C6};
    for (std::size_t i = 0; i < run.size(); ++i) {
        // Notes overlap by 0.02 s. The fourth starts at 0.36 s and ends at 0.50 s, just where the
        // held chord below comes in.
        s.Note(0.12f * static_cast<float>(i), 0.14f, run[i], Wave::Square, 0.5f, 0.004f, 0.06f);
    }
    for (const int note : {C5, E5, G5, C6}) {
        s.Note(0.5f, 1.0f, note, Wave::Square, 0.35f, 0.01f, 0.35f);
    }
    s.Note(0.5f, 1.0f, C3, Wave::Triangle, 0.6f, 0.01f, 0.4f);
    return s.Finish(0.85f);
}

AudioClip Loss() {
    SoundSynth s(1.5f, false);
    const std::array<int, 3> fall = {G4, E4, C4};
    for (std::size_t i = 0; i < fall.size(); ++i) {
        // Notes start at 0, 0.25 and 0.5 s and overlap by 0.05 s; the last is still sounding when
        // the bass enters at 0.75 s.
        s.Note(0.25f * static_cast<float>(i), 0.3f, fall[i], Wave::Triangle, 0.6f, 0.01f, 0.15f);
    }
    s.Note(0.75f, 0.75f, C3, Wave::Triangle, 0.7f, 0.02f, 0.3f);
    // C4 - 1 is B3, eleven semitones above the C3 bass.
    s.Note(0.75f, 0.75f, C4 - 1, Wave::Sine, 0.25f, 0.02f, 0.3f); // a sigh against the C
    return s.Finish(0.7f);
}

// Eight bars: drums, bass and a sixteenth-note arpeggio, a bell melody in the second half.
AudioClip MatchLoop() {
    constexpr int kBars = 8;
    SoundSynth s(kBars * kBar, true);
    // Two half-bar notes for each chord of the progression, each a note of that chord: 77 is F5
    // over F and 74 is D5 over G. A change to kChords needs matching changes here.
    constexpr std::array<std::array<int, 2>, 4> kMelody = {
        {{G5, E5}, {E5, C5}, {77, C5}, {74, G5}}};
    for (int bar = 0; bar < kBars; ++bar) {
        const float barStart = static_cast<float>(bar) * kBar;
        const std::array<int, 3>& chord = kChords[static_cast<std::size_t>(bar % 4)];
        for (int beat = 0; beat < 4; ++beat) {
            const float t = barStart + static_cast<float>(beat) * kBeat;
            s.Tone(t, 0.2f, 140.0f, 45.0f, Wave::Sine, 0.9f, 0.002f, 0.06f); // kick
            // Beats count from 0, so the snare falls on the second and fourth of the bar.
            if (beat % 2 == 1) {
                s.Noise(t, 0.15f, 0.6f, 0.35f, 0.001f, 0.05f); // snare
            }
            s.Noise(t + kBeat / 2.0f, 0.05f, 1.0f, 0.15f, 0.001f, 0.015f); // hat
        }
        const int root = chord[0] - 12;
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float t = barStart + static_cast<float>(eighth) * kBeat / 2.0f;
            // With the 12 already taken off root, even eighths lie two octaves below the chord's
            // root and odd ones a single octave below. Over C (60) the bass alternates between 36
            // and 48.
            const int note = root - 12 + (eighth % 2 == 1 ? 12 : 0);
            s.Note(t, 0.22f, note, Wave::Triangle, 0.45f, 0.005f, 0.15f);
            s.Note(t, 0.22f, note, Wave::Square, 0.08f, 0.005f, 0.08f);
        }
        // Indexes into the chord: root, third, fifth, third, once per beat. Raised an octave, the
        // C chord gives 72, 76, 79, 76, a note every 0.125 s.
        constexpr std::array<int, 4> kArpeggio = {0, 1, 2, 1};
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            const float t = barStart + static_cast<float>(sixteenth) * kBeat / 4.0f;
            const int note = chord[static_cast<std::size_t>(kArpeggio[sixteenth % 4])] + 12;
            s.Note(t, 0.12f, note, Wave::Square, 0.09f, 0.003f, 0.05f);
        }
        // Bars 4 to 7 repeat the chords of bars 0 to 3, so bar % 4 picks the melody pair that
        // belongs to the chord.
        if (bar >= 4) {
            const std::array<int, 2>& melody = kMelody[static_cast<std::size_t>(bar % 4)];
            s.Note(barStart, 2.0f * kBeat, melody[0], Wave::Bell, 0.25f, 0.005f, 0.4f);
            s.Note(barStart + 2.0f * kBeat, 2.0f * kBeat, melody[1], Wave::Bell, 0.25f, 0.005f,
                   0.4f);
        }
    }
    return s.Finish(kMusicPeak);
}

// Four bars of held chords with a slow bell arpeggio and no drums.
AudioClip ResultLoop() {
    constexpr int kBars = 4;
    SoundSynth s(kBars * kBar, true);
    for (int bar = 0; bar < kBars; ++bar) {
        const float barStart = static_cast<float>(bar) * kBar;
        const std::array<int, 3>& chord = kChords[static_cast<std::size_t>(bar)];
        for (const int note : chord) {
            // Held 0.1 s past the bar line, so that one chord overlaps the next instead of leaving
            // a gap.
            s.Note(barStart, kBar + 0.1f, note, Wave::Triangle, 0.12f, 0.3f, 0.0f);
        }
        s.Note(barStart, kBar, chord[0] - 24, Wave::Sine, 0.3f, 0.05f, 1.0f);
        for (int beat = 0; beat < 4; ++beat) {
            // Four beats over three chord notes return to the root: over C they are 84, 88, 91,
            // 84. Each bell lasts two beats and so rings over the next one.
            const int note = chord[static_cast<std::size_t>(beat % 3)] + 24;
            s.Note(barStart + static_cast<float>(beat) * kBeat, kBeat * 2.0f, note, Wave::Bell,
                   0.12f, 0.005f, 0.5f);
        }
    }
    return s.Finish(kMusicPeak);
}

} // namespace

SoundSet::SoundSet() {
    // The cue's enum value is its slot in m_effects, which has SoundCue::Count entries. A new cue
    // needs its own call below, or its slot keeps a default-constructed clip.
    auto set = [this](SoundCue cue, AudioClip clip) {
        m_effects[static_cast<std::size_t>(cue)] = std::move(clip);
    };
    set(SoundCue::Push, Push());
    set(SoundCue::Jump, Jump());
    set(SoundCue::SpinJump, SpinJump());
    set(SoundCue::Land, Land());
    set(SoundCue::Clash, Clash());
    set(SoundCue::Knockdown, Knockdown());
    set(SoundCue::TokenOut, TokenOut());
    set(SoundCue::TokenIn, TokenIn());
    set(SoundCue::Gate, Gate());
    set(SoundCue::Crown, Crown());
    set(SoundCue::ClockTick, Tick(A6));
    set(SoundCue::LastTick, Tick(C7));
    set(SoundCue::Win, Win());
    set(SoundCue::Loss, Loss());
    m_matchMusic = MatchLoop();
    m_resultMusic = ResultLoop();
}

// The pointers lead into this object's own members, so they are valid only as long as the set
// lives.
const AudioClip* SoundSet::Music(MusicCue music) const {
    switch (music) {
    case MusicCue::Match:
        return &m_matchMusic;
    case MusicCue::Result:
        return &m_resultMusic;
    case MusicCue::None:
        break;
    }
    return nullptr;
}

float SoundSet::MusicGain(MusicCue music) {
    return music == MusicCue::Result ? 0.7f : 1.0f;
}

float SoundSet::EffectsGain() {
    return 0.75f;
}

float SoundSet::Seconds(SoundCue cue) const {
    // The clip's length counts samples, so dividing by the sample rate gives seconds.
    // MatchSounds::MatchEnded uses the result to delay the music.
    return static_cast<float>(Clip(cue).Length()) / static_cast<float>(engine::audio::kSampleRate);
}

} // namespace Skater
