// Which save folder this page belongs to. Every copy of the program on a computer serves the same
// origin, so two folders (two campaigns, a stick's copy beside the home copy) meet one browser
// storage: the page keeps its copy under the identity written into the folder's save file, and
// never lets one folder's copy reach another folder's file.
import { randomBase36 } from "../rules/core/dice.js";
import { appSaveMirror } from "./pageStore.js";
import { textDigest } from "./digest.js";

const VALID_FOLDER_ID = /^[A-Za-z0-9_-]{8,64}$/;

export const isFolderId = (value) => typeof value === "string" && VALID_FOLDER_ID.test(value);

export const newFolderId = (now = Date.now()) => `folder_${now}_${randomBase36(8)}`;

let made = null;
let forced = null;

// A folder whose file carries no identity yet is known by its path until a write gives the file
// one: a folder the page cannot write to (a locked stick) still finds its own copy at every start.
const folderIdOfPath = (path) => `folder_at_${textDigest(path).replaceAll(".", "_")}`;

/**
 * The identity of this page's save folder: the one its save file carries, else one taken from
 * the folder's path, else one made once for the page's life (the first write gives the file it).
 */
export function folderId() {
  if (forced) return forced;
  const fromFile = appSaveMirror()?.folderId;
  if (isFolderId(fromFile)) return fromFile;
  const path = folderPath();
  if (path) return folderIdOfPath(path);
  if (!made) made = newFolderId();
  return made;
}

/** Whether the save file the page booted with already carried its folder's identity. */
export const fileHasFolderId = () => isFolderId(appSaveMirror()?.folderId);

/** The folder's path as the program told it (for the player to recognise a kept copy), or null. */
export function folderPath() {
  const told = globalThis.window?.__VAELMOOR_SAVE_FOLDER__;
  return typeof told === "string" && told !== "" ? told : null;
}

/** Sets the identity (tests, and a page taking another folder's file); null forgets it. */
export function setFolderId(id) {
  forced = id === null || id === undefined ? null : isFolderId(id) ? id : forced;
  if (id === null || id === undefined) made = null;
}
