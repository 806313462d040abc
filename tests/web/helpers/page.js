// Installs a page-like environment for the storage modules: window (an event target holding the
// save-file mirror), localStorage, fetch and alert, all recorded.
import { createMemoryStorage } from "./memoryStorage.js";
import { createRecordedFetch } from "./recordedFetch.js";
import { makeCharacter } from "../fixtures/characters.js";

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
  globalThis.window = page.window;
  globalThis.localStorage = page.storage;
  globalThis.fetch = page.fetch;
  globalThis.alert = (message) => page.alerts.push(message);
  page.appSaves = () => page.fetch.to("/__app_save").map((call) => call.body);
  page.storedJson = (key) => JSON.parse(page.storage.getItem(key));
  return page;
}

// What the boot page does before any module runs: copy the portable save file (as the host
// served it) into local storage and keep it as the in-memory mirror.
export function bootFromSaveFile(page, saveFile) {
  if (saveFile === undefined || saveFile === null) return;
  const sp = typeof saveFile === "string" ? JSON.parse(saveFile) : structuredClone(saveFile);
  const list = Array.isArray(sp) ? sp : sp.characters;
  if (Array.isArray(list) && list.length > 0) page.storage.setItem(CHARACTERS_KEY, JSON.stringify(list));
  if (!Array.isArray(sp) && sp.activeCharacterId) page.storage.setItem(ACTIVE_KEY, sp.activeCharacterId);
  if (!Array.isArray(sp) && Array.isArray(sp.treasureVault)) {
    page.storage.setItem(VAULT_KEY, JSON.stringify(sp.treasureVault));
  }
  page.window.__VAELMOOR_APP_SAVE__ = Array.isArray(sp) ? { characters: sp } : sp;
}

// A small character record in the current shape: normalisation has nothing to repair in it.
export function plainCharacter(id, name, extra = {}) {
  return makeCharacter({ id, name, attributes: { STR: 3, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 1 }, ...extra });
}
