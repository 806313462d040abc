import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { importFresh } from "../support/modules.mjs";
import { createMemoryStorage } from "../helpers/memoryStorage.js";

// A stand-in for the page's audio element that records what is done to it.
function fakeAudioClass({ refusePlay = false } = {}) {
  const made = [];
  class FakeAudio {
    constructor(src) {
      this.src = src;
      this.currentTime = 0;
      this.calls = [];
      made.push(this);
    }
    pause() {
      this.calls.push("pause");
    }
    play() {
      this.calls.push(`play@${this.currentTime}`);
      this.currentTime = 0.4;
      return refusePlay ? Promise.reject(new Error("NotAllowedError")) : Promise.resolve();
    }
  }
  return { FakeAudio, made };
}

async function setup(t, { stored = {}, refusePlay = false } = {}) {
  const saved = { localStorage: globalThis.localStorage, Audio: globalThis.Audio };
  const { FakeAudio, made } = fakeAudioClass({ refusePlay });
  globalThis.localStorage = createMemoryStorage(stored);
  globalThis.Audio = FakeAudio;
  t.after(() => Object.assign(globalThis, saved));
  const [sound] = await importFresh("src/sound/diceSound.js");
  return { sound, made, storage: globalThis.localStorage };
}

describe("dice sound", () => {
  const switches = [
    ["\"1\" is muted", { vaelmoor_sound_muted: "1" }, true],
    ["\"0\" is not", { vaelmoor_sound_muted: "0" }, false],
    ["a missing switch is not", {}, false],
    ["anything else is not", { vaelmoor_sound_muted: "true" }, false],
  ];
  for (const [name, stored, muted] of switches) {
    test(`mute switch: ${name}`, async (t) => {
      const { sound } = await setup(t, { stored });
      assert.equal(sound.isDiceSoundMuted(), muted);
    });
  }

  test("storage that cannot be read counts as not muted", async (t) => {
    const { sound, storage } = await setup(t, { stored: { vaelmoor_sound_muted: "1" } });
    storage.failReads = true;
    assert.equal(sound.isDiceSoundMuted(), false);
  });

  test("one shared element is rewound and played on every roll", async (t) => {
    const { sound, made } = await setup(t);
    sound.playDiceSound();
    sound.playDiceSound();
    assert.equal(made.length, 1);
    const [audio] = made;
    assert.equal(audio.src, "/assets/dice-roll.mp3");
    assert.equal(audio.volume, 0.85);
    assert.equal(audio.preload, "auto");
    assert.deepEqual(audio.calls, ["pause", "play@0", "pause", "play@0"]);
  });

  test("muted: nothing plays; muting stops and rewinds a playing sound", async (t) => {
    const { sound, made, storage } = await setup(t);
    sound.playDiceSound();
    sound.setDiceSoundMuted(true);
    assert.equal(storage.getItem("vaelmoor_sound_muted"), "1");
    assert.deepEqual(made[0].calls, ["pause", "play@0", "pause"]);
    assert.equal(made[0].currentTime, 0);
    sound.playDiceSound();
    assert.equal(made[0].calls.length, 3);
    sound.setDiceSoundMuted(false);
    assert.equal(storage.getItem("vaelmoor_sound_muted"), "0");
  });

  test("a refused play and a page without audio are both silent", async (t) => {
    const { sound } = await setup(t, { refusePlay: true });
    sound.playDiceSound();
    await new Promise((resolve) => setImmediate(resolve));
    globalThis.Audio = undefined;
    const [fresh] = await importFresh("src/sound/diceSound.js");
    assert.doesNotThrow(() => fresh.playDiceSound());
  });
});
