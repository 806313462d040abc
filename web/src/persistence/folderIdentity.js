// The save folder's identity: the save file's own `folderId` when it carries a valid one, else
// one made once for the page's life (the page's first write gives the file that one).
import { randomBase36 } from "../rules/core/dice.js";

const VALID = /^[A-Za-z0-9_-]{8,64}$/;
let made = null;
let forced = null;

const mirror = () => {
  const save = globalThis.window?.__VAELMOOR_APP_SAVE__;
  return save !== null && typeof save === "object" ? save : null;
};

export function folderId() {
  if (forced) return forced;
  const fromFile = mirror()?.folderId;
  if (typeof fromFile === "string" && VALID.test(fromFile)) return fromFile;
  if (!made) made = `folder_${Date.now()}_${randomBase36(8)}`;
  return made;
}

/** The folder's path as the program last told it, or null. */
export function folderPath() {
  const path = globalThis.window?.__VAELMOOR_SAVE_FOLDER__;
  return typeof path === "string" && path ? path : null;
}

/** Fixes the identity (tests); null goes back to the file's. */
export function setFolderId(id) {
  forced = id ?? null;
  if (id === null) made = null;
}
