// The page's stores: the local-storage keys and the accessors, read at call time so the modules
// run unchanged in the page and in tests.

export const CHARACTERS_KEY = "vaelmoor_characters_v1";
export const ACTIVE_CHARACTER_KEY = "vaelmoor_active_char_id";
export const TREASURE_VAULT_KEY = "vaelmoor_treasure_vault_v1";
export const UNREADABLE_CHARACTERS_PREFIX = "vaelmoor_characters_v1_unreadable_";
// Set while a change is in this browser but not yet in the save file; the boot page then lets
// local storage win over the older file, and the first save sends it.
export const SAVE_FILE_PENDING_KEY = "vaelmoor_save_file_pending";

export const SAVE_FILE_NAME = "Vaelmoor App Save.json";

const pageWindow = () => globalThis.window;
export const localStore = () => globalThis.localStorage;
export const appSaveMirror = () => {
  const mirror = pageWindow()?.__VAELMOOR_APP_SAVE__;
  return mirror !== null && typeof mirror === "object" ? mirror : null;
};

// The JSON text last written under each list key by this page. A list read back for the save
// file is taken as that text when the store still holds it, instead of parsed and written again.
const writtenJson = new Map();

/** Stores a list's JSON text under `key` (throws like setItem when storage refuses it). */
export function storeListJson(key, json) {
  localStore().setItem(key, json);
  writtenJson.set(key, json);
}

// The list text last read under each key that this page did not write (e.g. the vault the boot
// page stored), with its JSON as readStoredList() gives it: a roster save beside a large vault
// does not parse and serialise the unchanged vault again.
const readJson = new Map();

function listJsonOf(text) {
  try {
    const parsed = JSON.parse(text ?? "[]");
    return JSON.stringify(Array.isArray(parsed) ? parsed : []);
  } catch {
    return "[]";
  }
}

/** The JSON text of the list stored under `key`, as readStoredList() would give it. */
export function storedListJson(key) {
  let text = null;
  try {
    text = localStore().getItem(key);
  } catch {
    // Unreadable storage counts as an empty list, as in readStoredList().
  }
  if (text !== null && text === writtenJson.get(key)) return text;
  const known = readJson.get(key);
  if (known && known.text === text) return known.json;
  const json = listJsonOf(text);
  readJson.set(key, { text, json });
  return json;
}

export function readStoredList(key) {
  try {
    const parsed = JSON.parse(localStore().getItem(key) ?? "[]");
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

export function getActiveCharacterId() {
  try {
    return localStore().getItem(ACTIVE_CHARACTER_KEY) ?? null;
  } catch {
    return null;
  }
}

const FRAME_FALLBACK_MS = 100; // hidden pages draw no frames

/** Runs `callback` once the next frame is on screen (or after a short wait where none comes). */
export function afterNextFrame(callback) {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    callback();
  };
  if (typeof globalThis.requestAnimationFrame === "function") globalThis.requestAnimationFrame(() => setTimeout(once, 0));
  setTimeout(once, FRAME_FALLBACK_MS);
}

// The store's one queue of writes waiting for their frame: every reader of storage writes it
// first, so nothing reads an older list than the page shows.
let pendingWriter = () => false;

/** Registers the function that writes the waiting changes (answers whether there were any). */
export function setPendingWriter(writer) {
  pendingWriter = writer;
}

/** Writes the changes still waiting for their frame; true when there were some. */
export const writePending = () => pendingWriter();
