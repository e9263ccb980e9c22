#!/usr/bin/env bash
# Writes the seed inputs of fuzz_wav_stream and fuzz_mp3_stream from generated tones: WAV files by
# Python's wave module and by hand-built chunk layouts, and one short MP3 encoded by lame.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p fuzz_wav_stream fuzz_mp3_stream
python3 - <<'PY'
import math, struct, wave

def tone(rate, channels, width, seconds=0.05):
    frames = bytearray()
    for i in range(int(rate * seconds)):
        v = math.sin(2 * math.pi * 440 * i / rate) * 0.5
        for _ in range(channels):
            frames += struct.pack('<B', int(128 + v * 127)) if width == 1 else struct.pack('<h', int(v * 32767))
    return bytes(frames)

for name, rate, ch, w in [('mono8', 8000, 1, 1), ('stereo16', 11025, 2, 2)]:
    with wave.open(f'fuzz_wav_stream/{name}.wav', 'wb') as f:
        f.setnchannels(ch); f.setsampwidth(w); f.setframerate(rate); f.writeframes(tone(rate, ch, w))

def chunk(cid, body):
    return cid + struct.pack('<I', len(body)) + body

fmt = struct.pack('<HHIIHH', 1, 1, 100, 200, 2, 16)
body = chunk(b'junk', b'odd') + chunk(b'fmt ', fmt) + chunk(b'LIST', b'INFO') + chunk(b'data', tone(100, 1, 2, 1.0)) + chunk(b'LIST', b'tail')
open('fuzz_wav_stream/chunks.wav', 'wb').write(b'RIFF' + struct.pack('<I', 4 + len(body)) + b'WAVE' + body)

with wave.open('fuzz_mp3_stream/source.wav', 'wb') as f:
    f.setnchannels(2); f.setsampwidth(2); f.setframerate(44100); f.writeframes(tone(44100, 2, 2, 0.1))
PY
lame --quiet -b 32 fuzz_mp3_stream/source.wav fuzz_mp3_stream/tone.mp3
rm fuzz_mp3_stream/source.wav
