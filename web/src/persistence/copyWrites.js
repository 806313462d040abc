// Writing the page's copy: the keys a change touched in local storage, then one body to the save
// file; which changes the file has not confirmed yet (`unsent`), and what its answer confirms.
import { appSaveMirror, localStore } from "./pageStore.js";
import { reportStorageRefused, reportStorageWritten } from "./saveStatus.js";
import { releaseHistorySpace } from "./history.js";
import { sendSave } from "./saveFile.js";
import { STORAGE_TOO_SMALL, addLoadNotice } from "./loadNotices.js";
import { writeCopy } from "./localCopy.js";
import { baseOfRecord, revisionKey, sameVersion } from "./mergeSaves.js";
import { knownFileStamp, noteFileStamp } from "./fileStamp.js";
import { revisionsOf } from "./pageCopy.js";

export const SAVE_FAILED = "Failed to save characters to localStorage";

// The base of a change to a record the file holds as this page holds it (not unsent): the
// revision of the record before the change — what another window of this browser wrote to the
// file and this page took in counts too; a record from before revisions, the file's own.
function baseBefore(state, kind, id, before) {
  const earlier = before?.[kind]?.find((record) => String(record?.id) === id);
  if (earlier && revisionKey(earlier.revision) !== null) return earlier.revision;
  return baseOfRecord(state.fileRevisions[kind].get(id));
}

// Marks the ids a player's change touched as not yet in the file; `before`: the lists before it.
export function markTouched(state, touched, before) {
  if (!touched) return;
  for (const [kind, list] of [["characters", state.characters], ["vault", state.vault]]) {
    const ids = touched[kind];
    if (!ids || ids.length === 0) continue;
    const map = state.unsent[kind];
    for (const raw of ids) {
      const id = String(raw);
      if (!Object.prototype.hasOwnProperty.call(map, id)) map[id] = baseBefore(state, kind, id, before);
      // Added and removed again before any write reached the file: nothing to tell it.
      if (!state.fileRevisions[kind].has(id) && !list.some((record) => String(record?.id) === id)) {
        delete map[id];
      }
    }
  }
}

// The copy in local storage; a full storage first lets the undo history give way. False when
// storage refused it (the player is told by the save-status banner; memory and the file keep it).
export function storeLocal(state, { allOrNothing = false, characters = state.characters, vault = state.vault } = {}) {
  if (state.memoryOnly) return true;
  for (;;) {
    try {
      writeCopy(state.folder, { characters, vault, activeId: state.activeId, path: state.path, unsent: state.unsent, fileStamp: knownFileStamp() }, { allOrNothing });
      break;
    } catch (error) {
      if (releaseHistorySpace(state.folder)) continue;
      console.error(SAVE_FAILED, error);
      if (!allOrNothing) {
        reportStorageRefused();
        if (!state.everStored) addLoadNotice(STORAGE_TOO_SMALL);
        state.everStored = true;
      }
      return false;
    }
  }
  state.everStored = true;
  reportStorageWritten();
  return true;
}

// The file took a body: an unsent change the body held as this page holds it now is the file's;
// one changed again since (here or in another window) stays unsent, based on what the file holds now.
function confirmed(state, characters, vault, reply) {
  const stampBefore = JSON.stringify(knownFileStamp());
  noteFileStamp(reply);
  let changed = JSON.stringify(knownFileStamp()) !== stampBefore;
  for (const [kind, sent, now] of [["characters", characters, state.characters], ["vault", vault, state.vault]]) {
    const map = state.unsent[kind];
    const ids = Object.keys(map);
    if (ids.length === 0) continue;
    const byId = (list) => new Map(list.map((record) => [String(record?.id), record]));
    const sentById = byId(sent);
    const nowById = byId(now);
    for (const id of ids) {
      const held = sentById.get(id);
      const current = nowById.get(id);
      if (held === undefined ? current === undefined : current !== undefined && sameVersion(held, current)) {
        delete map[id];
      } else {
        map[id] = baseOfRecord(held);
      }
      changed = true;
    }
  }
  state.fileRevisions = { characters: revisionsOf(characters), vault: revisionsOf(vault) };
  // The stamp goes with the index, so another window knows this write as its own browser's.
  if (changed) storeLocal(state);
  return changed;
}

export function sendToFile(state, savedAt = new Date().toISOString()) {
  const { characters, vault, activeId, folder } = state;
  const storage = localStore();
  const mirror = appSaveMirror();
  if (mirror) {
    mirror.characters = characters;
    mirror.treasureVault = vault;
    mirror.activeCharacterId = activeId;
  }
  sendSave({ characters, vault, activeId, savedAt, folderId: folder, confirmed: (reply) => {
    // A page whose storage was replaced meanwhile (a test's next page) leaves it alone.
    if (localStore() === storage) confirmed(state, characters, vault, reply);
    else noteFileStamp(reply);
  } });
}
