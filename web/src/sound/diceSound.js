// The dice sound every roll plays, with the player's mute switch kept in local storage.

export const DICE_SOUND_MUTED_KEY = "vaelmoor_sound_muted";
export const DICE_SOUND_URL = "/assets/dice-roll.mp3";
const DICE_SOUND_VOLUME = 0.85;

// One shared element, created on the first roll: rolls in quick succession restart it.
let sharedAudio = null;

export function isDiceSoundMuted() {
  try {
    return globalThis.localStorage?.getItem(DICE_SOUND_MUTED_KEY) === "1";
  } catch {
    return false;
  }
}

function stopAndRewind(audio) {
  try {
    audio.pause();
    audio.currentTime = 0;
  } catch {
    // An element that cannot seek yet has nothing to rewind.
  }
}

export function setDiceSoundMuted(muted) {
  try {
    globalThis.localStorage?.setItem(DICE_SOUND_MUTED_KEY, muted ? "1" : "0");
  } catch (error) {
    console.warn("Could not store the dice sound switch", error);
  }
  if (muted && sharedAudio) stopAndRewind(sharedAudio);
}

function diceAudio() {
  if (!sharedAudio) {
    sharedAudio = new globalThis.Audio(DICE_SOUND_URL);
    sharedAudio.preload = "auto";
    sharedAudio.volume = DICE_SOUND_VOLUME;
  }
  return sharedAudio;
}

export function playDiceSound() {
  if (isDiceSoundMuted()) return;
  try {
    const audio = diceAudio();
    stopAndRewind(audio);
    const playing = audio.play();
    // Autoplay rules may refuse the first sound before any click; the roll goes on silently.
    if (playing && typeof playing.catch === "function") playing.catch(() => {});
  } catch {
    // No audio support: rolls stay silent.
  }
}
