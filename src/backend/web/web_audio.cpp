/*
 * Plays the story's sounds by passing each call to a small JavaScript function that works on
 * Module.storyAudio. The clip and source numbers handed back to C++ are indexes into its arrays.
 * Open has to succeed before CreateSource, which uses that object unchecked; without it the other
 * calls fail or do nothing. A source keeps its gain node until Clear, but gets a new buffer source
 * node at each start, because Web Audio lets such a node start only once.
 */
#include "web_audio.hpp"

#include <emscripten.h>

#include <vector>

#include "backend/common/picture.hpp"
#include "wav.hpp"

// The page keeps the context, the clips and the sources in Module.storyAudio.
// clang-format off
EM_JS(int, ss_audio_open, (), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var ctx;
  try { ctx = new Context(); } catch (e) { return 0; }
  Module.storyAudio = {ctx: ctx, clips: [], sources: [], running: true};
  return 1;
});
EM_JS(int, ss_audio_clip, (int rate, int channels, int frames, const float* samples), {
  var a = Module.storyAudio;
  var buffer;
  try { buffer = a.ctx.createBuffer(channels, frames, rate); } catch (e) { return -1; }
  for (var c = 0; c < channels; c++) {
    // The pointer is a byte address, and HEAPF32 counts floats: address 4096 with 100 frames puts
    // channel 1 at 1024 + 100 = 1124.
    var from = (samples >> 2) + c * frames;
    buffer.copyToChannel(HEAPF32.subarray(from, from + frames), c);
  }
  a.clips.push(buffer);
  return a.clips.length - 1;
});
EM_JS(int, ss_audio_source, (int clip, int loop, float volume), {
  var a = Module.storyAudio;
  var gain = a.ctx.createGain();
  gain.gain.value = volume;
  gain.connect(a.ctx.destination);
  a.sources.push({clip: clip, loop: !!loop, volume: volume, muted: false, gain: gain, node: null,
                  startedAt: 0, offset: 0, paused: false});
  return a.sources.length - 1;
});
EM_JS(void, ss_audio_do, (int source, int what), {
  var a = Module.storyAudio;
  var s = a && a.sources[source];
  if (!s) return;
  var buffer = a.clips[s.clip];
  function release() {
    if (!s.node) return;
    s.node.onended = null;
    try { s.node.stop(); } catch (e) {}
    s.node.disconnect();
    s.node = null;
  }
  function start(offset) {
    if (!buffer) return;
    var node = a.ctx.createBufferSource();
    node.buffer = buffer;
    node.loop = s.loop;
    node.connect(s.gain);
    // A sound that ends by itself leaves no node, so a later pause does nothing. The comparison
    // keeps a late event of an old node from dropping its successor.
    node.onended = function() { if (s.node === node) s.node = null; };
    node.start(0, offset);
    s.node = node;
    // Set back by the offset, so that the clock minus startedAt is the place in the clip: resumed
    // at 3 s when the clock reads 10, it holds 7, and at 12 the place is 5.
    s.startedAt = a.ctx.currentTime - offset;
  }
  if (what == 0) {  // play from the start
    release();
    s.paused = false;
    start(0);
  } else if (what == 1) {  // stop
    release();
    s.paused = false;
  } else if (what == 2) {  // pause where it is
    if (!s.node || s.paused) return;
    var at = a.ctx.currentTime - s.startedAt;
    // The clock runs on through the loops: 7 s into a 3 s clip is place 1.
    if (s.loop) at = at % buffer.duration;
    release();
    // A clip already at its end, whose ended event has not come yet, is not marked paused, so
    // Resume will not start it again.
    if (at < buffer.duration) {
      s.offset = at;
      s.paused = true;
    }
  } else if (what == 3) {  // resume
    if (!s.paused) return;
    s.paused = false;
    start(s.offset);
  }
});
// Muting sets only the gain node to 0; the volume is kept in the source, and a change made while
// muted is heard after unmuting.
EM_JS(void, ss_audio_gain, (int source, int muted, float volume), {
  var a = Module.storyAudio;
  var s = a && a.sources[source];
  if (!s) return;
  if (muted >= 0) s.muted = !!muted;
  if (volume >= 0) s.volume = volume;
  s.gain.gain.value = s.muted ? 0 : s.volume;
});
// Drops clips as well as sources, so numbers given out earlier no longer hold and counting starts
// again at 0. The context stays open.
EM_JS(void, ss_audio_clear, (), {
  var a = Module.storyAudio;
  if (!a) return;
  a.sources.forEach(function(s) {
    if (s.node) { s.node.onended = null; try { s.node.stop(); } catch (e) {} s.node.disconnect(); }
    s.gain.disconnect();
  });
  a.sources = [];
  a.clips = [];
});
EM_JS(void, ss_audio_running, (int running), {
  var a = Module.storyAudio;
  if (!a) return;
  a.running = !!running;
  var p = running ? a.ctx.resume() : a.ctx.suspend();
  if (p && p.catch) p.catch(function() {});
});
// clang-format on

namespace ss::web {
namespace {
// These values must match the numbers that ss_audio_do tests.
enum Op { kPlay = 0, kStop = 1, kPause = 2, kResume = 3 };
}

bool WebAudio::Open() { return ss_audio_open() != 0; }

int WebAudio::LoadClip(const std::string& path, std::string& error) {
  std::vector<unsigned char> bytes;
  // Files are limited to 64 MiB.
  if (!ReadFileLimited(path, 64u << 20, bytes, error)) return -1;
  WavSound sound;
  if (!DecodeWav(bytes, sound, error)) return -1;
  const size_t frames = sound.Frames();
  // Channels are laid end to end, the layout ss_audio_clip steps through.
  std::vector<float> planar;
  planar.reserve(frames * sound.channels.size());
  for (const auto& c : sound.channels) planar.insert(planar.end(), c.begin(), c.end());
  const int clip = ss_audio_clip(sound.sampleRate, static_cast<int>(sound.channels.size()),
                                 static_cast<int>(frames), planar.data());
  if (clip < 0) error = "Web Audio cannot hold it";
  return clip;
}

int WebAudio::CreateSource(int clip, bool loop, float volume) {
  return ss_audio_source(clip, loop ? 1 : 0, volume);
}
void WebAudio::Play(int s) { ss_audio_do(s, kPlay); }
void WebAudio::Stop(int s) { ss_audio_do(s, kStop); }
void WebAudio::Pause(int s) { ss_audio_do(s, kPause); }
void WebAudio::Resume(int s) { ss_audio_do(s, kResume); }
// Mute and volume are kept together on the source's gain (-1: unchanged).
void WebAudio::SetMute(int s, bool muted) { ss_audio_gain(s, muted ? 1 : 0, -1); }
void WebAudio::SetVolume(int s, float volume) { ss_audio_gain(s, -1, volume); }
void WebAudio::Clear() { ss_audio_clear(); }
void WebAudio::SetRunning(bool running) { ss_audio_running(running ? 1 : 0); }

}  // namespace ss::web
