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

/**
 * Whether the page started without a save file in its folder (a new folder): the boot page
 * notes the stamp of every file it read.
 */
export const startedWithoutSaveFile = () => !globalThis.window?.__VAELMOOR_SAVE_STAMP__ && !appSaveMirror() && !globalThis.window?.__VAELMOOR_DAMAGED_SAVE__;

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

// While the program serves another folder's save file, this page writes nothing to it: its copy
// belongs to its own folder. The outside-change watcher decides. Every write asks it first: a file
// another computer wrote since the page last looked is merged before anything goes over it, and
// the program that answers may now be another folder's (another copy started on the same port).
let otherFolder = null;
let checker = null;

/** Registers the check that looks at the file's stamp and folder (answers a promise). */
export function setFolderChecker(check) {
  checker = typeof check === "function" ? check : null;
}

/** Stops every write to the save file: the program serves another folder's file now. */
export function holdWritesForOtherFolder(description = {}) {
  otherFolder = { ...description };
}

/** The program serves this folder again: writes go on. */
export function releaseOtherFolderHold() {
  otherFolder = null;
}

export const writesHeldForOtherFolder = () => otherFolder !== null;

/** Whether a write may go to the save file now, once the watcher looked at the file (if it runs). */
export async function mayWriteToFile() {
  if (checker) {
    try {
      await checker();
    } catch {
      // A check that failed changes nothing: what was known before holds.
    }
  }
  return otherFolder === null;
}
