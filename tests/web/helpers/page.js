// Installs a page-like environment for the storage modules: window (an event target holding the
// save-file mirror), localStorage, fetch and alert, all recorded.
import { createMemoryStorage } from "./memoryStorage.js";
import { createRecordedFetch } from "./recordedFetch.js";
import { makeCharacter } from "../fixtures/characters.js";
import { TEST_FOLDER, readCopy } from "./localLayout.js";

// The whole-list keys of earlier versions: a storage holding them is moved into the folder's copy.
export const CHARACTERS_KEY = "vaelmoor_characters_v1";
export const ACTIVE_KEY = "vaelmoor_active_char_id";
export const VAULT_KEY = "vaelmoor_treasure_vault_v1";

export function installPage({ stored = {}, responder } = {}) {
  const page = {
    window: new EventTarget(),
    storage: createMemoryStorage(stored),
    fetch: createRecordedFetch(responder),
    alerts: [],
    events: [],
  };
  page.window.addEventListener("vaelmoor-vault-changed", (event) => page.events.push(event.type));
  // The save folder's identity, as a file read at boot would give it.
  page.window.__VAELMOOR_APP_SAVE__ = { folderId: TEST_FOLDER };
  globalThis.window = page.window;
  globalThis.localStorage = page.storage;
  globalThis.fetch = page.fetch;
  globalThis.alert = (message) => page.alerts.push(message);
  page.appSaves = () => page.fetch.to("/__app_save").map((call) => call.body);
  page.storedJson = (key) => JSON.parse(page.storage.getItem(key));
  // The folder's copy as stored: { characters, vault, activeId, unsent, history }.
  page.copy = () => readCopy(page.storage, TEST_FOLDER);
  return page;
}

// What the boot page does before any module runs: keep the portable save file (as the host
// served it) as the in-memory mirror; a file without a folder identity is this folder's.
export function bootFromSaveFile(page, saveFile) {
  if (saveFile === undefined || saveFile === null) return;
  const sp = typeof saveFile === "string" ? JSON.parse(saveFile) : structuredClone(saveFile);
  page.window.__VAELMOOR_APP_SAVE__ = Array.isArray(sp) ? { characters: sp, folderId: TEST_FOLDER } : { folderId: TEST_FOLDER, ...sp };
}

// A small character record in the current shape: normalisation has nothing to repair in it.
export function plainCharacter(id, name, extra = {}) {
  return makeCharacter({ id, name, attributes: { STR: 3, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 1 }, ...extra });
}
