// The page's stores: the accessors, read at call time so the modules run unchanged in the page
// and in tests, and the whole-list keys of earlier versions, read once to move them into the
// per-folder copy (localCopy.js).

export const CHARACTERS_KEY = "vaelmoor_characters_v1";
export const ACTIVE_CHARACTER_KEY = "vaelmoor_active_char_id";
export const TREASURE_VAULT_KEY = "vaelmoor_treasure_vault_v1";
export const UNREADABLE_CHARACTERS_PREFIX = "vaelmoor_characters_v1_unreadable_";
// Set by earlier versions while a change was in this browser but not yet in the save file.
export const SAVE_FILE_PENDING_KEY = "vaelmoor_save_file_pending";

export const SAVE_FILE_NAME = "Vaelmoor App Save.json";

const pageWindow = () => globalThis.window;
export const localStore = () => globalThis.localStorage;
export const appSaveMirror = () => {
  const mirror = pageWindow()?.__VAELMOOR_APP_SAVE__;
  return mirror !== null && typeof mirror === "object" ? mirror : null;
};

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
