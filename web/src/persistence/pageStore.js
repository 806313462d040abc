// The page's stores: the local-storage keys and the accessors, read at call time so the modules
// run unchanged in the page and in tests.

export const CHARACTERS_KEY = "vaelmoor_characters_v1";
export const ACTIVE_CHARACTER_KEY = "vaelmoor_active_char_id";
export const TREASURE_VAULT_KEY = "vaelmoor_treasure_vault_v1";
export const UNREADABLE_CHARACTERS_PREFIX = "vaelmoor_characters_v1_unreadable_";

export const SAVE_FILE_NAME = "Vaelmoor App Save.json";

const pageWindow = () => globalThis.window;
export const localStore = () => globalThis.localStorage;
export const appSaveMirror = () => {
  const mirror = pageWindow()?.__VAELMOOR_APP_SAVE__;
  return mirror !== null && typeof mirror === "object" ? mirror : null;
};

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
