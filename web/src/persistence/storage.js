// The only reader and writer of the character roster, the active character id and the treasure
// vault. Local storage is the working store; every write is mirrored, in call order, to the
// host's portable save file beside the executable. Older records are repaired on every load.
import { randomBase36 } from "../rules/core/dice.js";
import { isRecord } from "../rules/core/records.js";
import { createDefaultCharacter } from "../rules/character/defaultCharacter.js";
import {
  ACTIVE_CHARACTER_KEY,
  CHARACTERS_KEY,
  TREASURE_VAULT_KEY,
  appSaveMirror,
  getActiveCharacterId,
  localStore,
  readStoredList,
  storeListJson,
} from "./pageStore.js";
import { normalizeCharacterEquipment } from "./repairs.js";
import { keepUnreadableCharacters, syncSaveFile, whenSaveFileSettled as whenFileWritesSettled } from "./saveFile.js";

export { createDefaultCharacter, getActiveCharacterId, normalizeCharacterEquipment };
export { ACTIVE_CHARACTER_KEY, CHARACTERS_KEY, TREASURE_VAULT_KEY, UNREADABLE_CHARACTERS_PREFIX } from "./pageStore.js";
export { RECHARGE_DESCRIPTION } from "./repairs/skills.js";

// The roster is serialised once per change: that text goes to local storage and into the save
// body. A list given as an array is remembered as written, so a later save of the vault reuses it.
function writeCharacters(list, savedAt) {
  let json;
  try {
    json = JSON.stringify(list);
    if (Array.isArray(list)) storeListJson(CHARACTERS_KEY, json);
    else localStore().setItem(CHARACTERS_KEY, json);
  } catch (error) {
    console.error("Failed to save characters to localStorage", error);
    return;
  }
  const mirror = appSaveMirror();
  if (mirror) mirror.characters = list;
  syncSaveFile(list, undefined, { charactersJson: json, savedAt });
}

export function saveCharacters(list) {
  flushPendingSaves();
  writeCharacters(list, new Date().toISOString());
}

// ---------------------------------------------------------------------------------------------
// Roster saves of the application root wait until the frame that answers the player's click
// has been drawn: with a large roster, serialising and posting it takes longer than the render.
// Nothing is dropped or merged: each change is written, in order, with the time it was made.
// Every other reader and writer here, and the page going away, writes the waiting ones first.

const FRAME_FALLBACK_MS = 100; // hidden pages draw no frames
let pendingRosters = [];
let flushScheduled = false;

function afterNextFrame(callback) {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    callback();
  };
  if (typeof globalThis.requestAnimationFrame === "function") globalThis.requestAnimationFrame(() => setTimeout(once, 0));
  setTimeout(once, FRAME_FALLBACK_MS);
}

/** Saves like saveCharacters, once the next frame is on screen; later loads see it at once. */
export function saveCharactersAfterFrame(list) {
  const mirror = appSaveMirror();
  if (mirror) mirror.characters = list;
  pendingRosters.push({ list, savedAt: new Date().toISOString() });
  if (flushScheduled) return;
  flushScheduled = true;
  afterNextFrame(flushPendingSaves);
}

/** Writes every roster save still waiting for its frame. */
export function flushPendingSaves() {
  flushScheduled = false;
  if (pendingRosters.length === 0) return;
  const waiting = pendingRosters;
  pendingRosters = [];
  for (const { list, savedAt } of waiting) writeCharacters(list, savedAt);
}

if (typeof globalThis.addEventListener === "function") {
  globalThis.addEventListener("pagehide", flushPendingSaves);
  globalThis.addEventListener("visibilitychange", () => {
    if (globalThis.document?.visibilityState === "hidden") flushPendingSaves();
  });
}

// Settles once every file write requested so far, the waiting ones included, has settled.
export function whenSaveFileSettled() {
  flushPendingSaves();
  return whenFileWritesSettled();
}

function defaultRoster() {
  return [normalizeCharacterEquipment(createDefaultCharacter())];
}

export function loadCharacters() {
  flushPendingSaves();
  const mirror = appSaveMirror();
  if (mirror && Array.isArray(mirror.characters) && mirror.characters.length > 0) {
    const characters = mirror.characters.map(normalizeCharacterEquipment);
    try {
      storeListJson(CHARACTERS_KEY, JSON.stringify(characters));
      if (mirror.activeCharacterId) localStore().setItem(ACTIVE_CHARACTER_KEY, String(mirror.activeCharacterId));
    } catch (error) {
      console.error("Failed to save characters to localStorage", error);
    }
    return characters;
  }
  try {
    const text = localStore().getItem(CHARACTERS_KEY);
    if (text === null || text === undefined) {
      const roster = defaultRoster();
      saveCharacters(roster);
      return roster;
    }
    let parsed;
    try {
      parsed = JSON.parse(text);
    } catch {
      keepUnreadableCharacters(text);
      return defaultRoster();
    }
    if (Array.isArray(parsed) && parsed.length > 0) {
      const characters = parsed.map(normalizeCharacterEquipment);
      saveCharacters(characters);
      return characters;
    }
    // Valid JSON of the wrong shape may still hold someone's data: keep it before the default
    // character takes its place.
    if (isRecord(parsed)) keepUnreadableCharacters(text);
    const roster = defaultRoster();
    saveCharacters(roster);
    return roster;
  } catch {
    return defaultRoster();
  }
}

export function setActiveCharacterId(id) {
  flushPendingSaves();
  try {
    if (id === null || id === undefined || id === "") localStore().removeItem(ACTIVE_CHARACTER_KEY);
    else localStore().setItem(ACTIVE_CHARACTER_KEY, String(id));
  } catch (error) {
    console.error("Failed to save the active character to localStorage", error);
    return;
  }
  // Keeps a later load in this page from restoring the id the file held at boot.
  const mirror = appSaveMirror();
  if (mirror) mirror.activeCharacterId = id ?? null;
  syncSaveFile();
}

export function exportCharactersJson(character) {
  return JSON.stringify(character ?? loadCharacters()[0], null, 2);
}

export function importCharactersJson(text) {
  try {
    const parsed = JSON.parse(text);
    const incoming = Array.isArray(parsed) ? parsed : [parsed];
    if (incoming.length === 0) return false;
    if (incoming.some((entry) => !isRecord(entry) || !entry.name || !entry.attributes)) return false;
    const now = Date.now();
    const imported = incoming.map((entry, index) =>
      normalizeCharacterEquipment({ ...entry, id: `char_${now}_${index}_${randomBase36(6)}`, updatedAt: now }),
    );
    saveCharacters([...imported, ...loadCharacters()]);
    setActiveCharacterId(imported[0].id);
    return true;
  } catch {
    return false;
  }
}

export function loadTreasureVault() {
  flushPendingSaves();
  const mirror = appSaveMirror();
  if (mirror && Array.isArray(mirror.treasureVault)) {
    try {
      storeListJson(TREASURE_VAULT_KEY, JSON.stringify(mirror.treasureVault));
    } catch (error) {
      console.error("Failed to save Vault to localStorage", error);
    }
    return mirror.treasureVault;
  }
  return readStoredList(TREASURE_VAULT_KEY);
}

export function saveTreasureVault(list) {
  flushPendingSaves();
  const vault = Array.isArray(list) ? list : [];
  let json;
  try {
    json = JSON.stringify(vault);
    storeListJson(TREASURE_VAULT_KEY, json);
  } catch (error) {
    console.error("Failed to save Vault to localStorage", error);
    return;
  }
  const mirror = appSaveMirror();
  if (mirror) mirror.treasureVault = vault;
  syncSaveFile(undefined, vault, { vaultJson: json });
}
