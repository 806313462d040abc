// The save file changed on disk while the page runs: another computer wrote it through a synced
// folder or a stick, or someone copied another file in. On each heartbeat the program answers, the
// page asks for the file's stamp (a stat, cheap); only a stamp other than the one it last read or
// wrote makes it read the file and merge it by id with what it holds, so no change of either side
// is lost. A file of another folder is never merged, and this page stops writing to it.
import { conflictNotice, mergeSaves } from "./mergeSaves.js";
import { browserId } from "./browserIdentity.js";
import { knownFileStamp, noteFileStamp, noteFileTakenIn, stampDiffers, stampFromHeaders, stampOf } from "./fileStamp.js";
import {
  folderId as currentFolderId, folderPath as currentFolderPath, holdWritesForOtherFolder, isFolderId, releaseOtherFolderHold,
  writesHeldForOtherFolder,
} from "./folderIdentity.js";

export const OUTCOME = Object.freeze({
  unchanged: "unchanged",
  merged: "merged",
  otherFolder: "other-folder",
  damaged: "damaged",
  missing: "missing",
  failed: "failed",
});

const quoted = (names) => names.map((name) => `"${name}"`).join(", ");

/** What the player is told when records deleted here came back because another computer changed them. */
export function restoredNotice(restored) {
  if (!Array.isArray(restored) || restored.length === 0) return null;
  if (restored.length === 1) {
    return `${quoted([restored[0].name])} was deleted here, but another computer changed it since, so it was kept.`;
  }
  return `${restored.length} records deleted here were changed on another computer since, so they were kept: ${quoted(restored.map((entry) => entry.name))}.`;
}

/** What the player is told, once, when the program serves another folder's save file. */
export function otherFolderNotice({ path = null, replaced = false } = {}) {
  const kept = "it stays kept in this browser, and nothing of it is lost";
  if (replaced || !path) {
    return `The save file beside the program was replaced by the save of another folder. It was not merged with what this window shows, and this window's changes are no longer written to it: ${kept}. Reload the page to open the save file as it is now.`;
  }
  return `The companion now runs from another folder (${path}). What this window shows was not merged into that folder's save file and is no longer written to it: ${kept}. Reload the page to open that folder's save.`;
}

/** What the player is told when the file changed outside is damaged: this window's copy stays as it is. */
export function damagedOutsideNotice(keptAs) {
  const where = keptAs ? `; the damaged file was kept as saves/backups/${keptAs}` : "";
  return `The save file beside the program was changed outside the companion and cannot be read, so nothing was taken from it${where}. What this window shows is kept, and your next change writes the save file again.`;
}

async function readJson(response) {
  try {
    return await response.json();
  } catch {
    return null;
  }
}

const headerOf = (response) => (name) => response?.headers?.get?.(name) ?? null;

/**
 * A watcher of the save file. `deps`:
 * - `fetch`: the page's fetch;
 * - `local()`: { characters, vault, unsent } the page holds now (its waiting changes written first);
 * - `fileRecords(save)`: { characters, vault } of a save read from the file, as the page holds records;
 * - `takeMerged(result, save)`: commits a merge's result (no undo step), keeps its `unsent`, writes
 *   the file when `result.localAhead`;
 * - `tell(text)`: tells the player without blocking;
 * - `folderId()`, `folderPath()`: this page's folder; `now()`, `makeId(kind)`, `browser()` (this
 *   browser's mark) for the merge.
 * Answers { check }: check() answers one of OUTCOME; a check while one is under way answers that one.
 */
export function createOutsideChangeWatcher(deps) {
  const {
    fetch = (...args) => globalThis.fetch(...args),
    local,
    fileRecords = (save) => ({ characters: save.characters, vault: save.treasureVault }),
    takeMerged,
    tell = () => {},
    folderId = currentFolderId,
    folderPath = currentFolderPath,
    now = () => new Date().toISOString(),
    makeId,
    browser = browserId,
  } = deps;
  let running = null;
  let toldOtherFolder = false;
  // The stamp of another folder's file already seen: it is not read again until it changes.
  let foreignStamp = null;
  let damagedStamp = null;
  let learnedPath = null;

  const sameStamp = (a, b) => Boolean(a && b && a.size === b.size && a.modified === b.modified);

  function otherFolder(description, stamp) {
    foreignStamp = stamp;
    holdWritesForOtherFolder(description);
    if (!toldOtherFolder) {
      toldOtherFolder = true;
      tell(otherFolderNotice(description));
    }
    return OUTCOME.otherFolder;
  }

  function sameFolder() {
    foreignStamp = null;
    if (writesHeldForOtherFolder()) releaseOtherFolderHold();
  }

  async function run() {
    let stamp;
    try {
      const response = await fetch("/__save_stamp", { method: "GET", cache: "no-store", headers: { Accept: "application/json" } });
      if (!response.ok) return OUTCOME.failed;
      stamp = await readJson(response);
    } catch {
      return OUTCOME.failed;
    }
    if (!stamp || stamp.ok !== true) return OUTCOME.failed;
    const served = typeof stamp.folder === "string" && stamp.folder !== "" ? stamp.folder : null;
    // A folder that started without a save file learns its place from the first answer. Kept
    // here only: the page's identity may follow the path it booted with, and never changes.
    if (learnedPath === null) learnedPath = folderPath() ?? served;
    const here = learnedPath;
    const elsewhere = served !== null && here !== null && served !== here;
    if (stamp.exists !== true) {
      // No file: this folder's next write makes it; another folder's is never given this copy.
      if (elsewhere) return otherFolder({ path: served }, { size: 0, modified: 0 });
      sameFolder();
      return OUTCOME.missing;
    }
    const fileStamp = stampOf(stamp);
    if (!fileStamp) return OUTCOME.failed;
    if (sameStamp(fileStamp, foreignStamp)) return OUTCOME.otherFolder;
    if (sameStamp(fileStamp, damagedStamp)) return OUTCOME.damaged;
    if (!elsewhere && !stampDiffers(fileStamp)) {
      sameFolder();
      return OUTCOME.unchanged;
    }

    let response;
    let text;
    try {
      response = await fetch("/__app_save", { method: "GET", cache: "no-store" });
      if (!response.ok) return OUTCOME.failed;
      text = await response.text();
    } catch {
      return OUTCOME.failed;
    }
    const readStamp = stampFromHeaders(headerOf(response)) ?? fileStamp;
    let save;
    try {
      save = JSON.parse(text);
    } catch {
      save = undefined;
    }
    const readable = save !== null && typeof save === "object" && !Array.isArray(save) && Array.isArray(save.characters);
    if (headerOf(response)("X-Save-Damaged") || !readable) {
      // Left to the program, which kept the damaged file; nothing is taken from it.
      damagedStamp = readStamp;
      tell(damagedOutsideNotice(headerOf(response)("X-Save-Kept-As")));
      return OUTCOME.damaged;
    }
    const fileFolder = isFolderId(save.folderId) ? save.folderId : null;
    if (fileFolder ? fileFolder !== folderId() : elsewhere) {
      return otherFolder({ path: elsewhere ? served : null, replaced: !elsewhere }, readStamp);
    }
    // This folder's file (perhaps its folder moved: the program tells where it is now).
    if (elsewhere) learnedPath = served;
    sameFolder();
    damagedStamp = null;
    noteFileStamp(readStamp);

    // Bodies built before this are older than the merge: only the merge's result is sent.
    const held = local();
    noteFileTakenIn();
    const records = fileRecords(save);
    const result = mergeSaves({
      local: { characters: held.characters, vault: held.vault },
      unsent: held.unsent,
      file: { characters: records.characters, vault: records.vault },
      now: now(),
      makeId,
      browser: browser(),
    });
    takeMerged(result, save, records);
    const told = [conflictNotice(result.conflicts), restoredNotice(result.restored)].filter(Boolean);
    for (const notice of told) tell(notice);
    return OUTCOME.merged;
  }

  function check() {
    if (running) return running;
    running = run().finally(() => {
      running = null;
    });
    return running;
  }

  return { check, knownStamp: knownFileStamp };
}
