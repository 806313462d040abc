// The watcher of outside changes, on the page: each heartbeat the program answers asks for the
// save file's stamp; a file changed outside is merged into the store, and the player is told what
// was kept twice or came back. Also tells a folder started without a save file that other
// folders' characters are kept in this browser.
import { randomBase36 } from "../rules/core/dice.js";
import { applyDerivedStats } from "../rules/character/pipeline.js";
import { createOutsideChangeWatcher } from "./outsideChanges.js";
import { HOST_ANSWERED_EVENT } from "./saveFile.js";
import { flushPendingSaves, normalizeCharacterEquipment, takeOutsideMerge, unsentChanges } from "./storage.js";
import { commit, storeActiveId, storeRoster, storeVault } from "./store.js";
import { uniqueCharacters, uniqueVaultEntries } from "./recordIds.js";
import { addLoadNotice } from "./loadNotices.js";
import { folderId, setFolderChecker, startedWithoutSaveFile } from "./folderIdentity.js";
import { offeredFolderCopies, otherFoldersKeptNotice } from "./keptFolders.js";

const makeId = (kind) => (kind === "vault" ? `vault_${Date.now()}_${randomBase36(8)}` : `char_${Date.now()}_${randomBase36(4)}`);

// The file's records as the store holds records: ids of their own, repaired, with derived values.
// An empty roster in the file never wipes the one kept here, as at start.
function fileRecords(save) {
  const characters = uniqueCharacters(save.characters).records.map((record) => applyDerivedStats(normalizeCharacterEquipment(record)));
  const vault = Array.isArray(save.treasureVault) ? uniqueVaultEntries(save.treasureVault).records : storeVault();
  return { characters: characters.length > 0 ? characters : storeRoster(), vault };
}

function takeMerged(result, save, records) {
  const activeId = storeActiveId();
  const roster = result.characters;
  const active = roster.some((character) => character?.id === activeId) ? activeId : roster[0]?.id ?? "";
  // The local copy takes the merge at once and the file only when it lacks something of it;
  // the store shows it without writing it again and records no undo step.
  takeOutsideMerge({ characters: roster, vault: result.vault, activeId: active, unsent: result.unsent, file: records, write: result.localAhead });
  commit({ roster, vault: result.vault, activeId: active, write: false });
}

let started = null;

/** Starts watching (once per page); answers the function that stops it. */
export function startWatchingSaveFile() {
  const target = globalThis.window;
  if (!target || typeof target.addEventListener !== "function") return () => {};
  if (started?.target === target) return started.stop;
  const watcher = createOutsideChangeWatcher({
    local: () => {
      flushPendingSaves();
      return { characters: storeRoster(), vault: storeVault(), unsent: unsentChanges() };
    },
    fileRecords,
    takeMerged,
    tell: addLoadNotice,
    makeId,
  });
  setFolderChecker(watcher.check);
  const onAnswer = () => {
    watcher.check();
  };
  target.addEventListener(HOST_ANSWERED_EVENT, onAnswer);
  if (startedWithoutSaveFile()) {
    const notice = otherFoldersKeptNotice(offeredFolderCopies(folderId(), { startedWithoutSaveFile: true }));
    if (notice) addLoadNotice(notice);
  }
  const stop = () => {
    target.removeEventListener(HOST_ANSWERED_EVENT, onAnswer);
    setFolderChecker(null);
    if (started?.target === target) started = null;
  };
  started = { target, stop };
  return stop;
}
