// Changes made elsewhere taken into the page's copy: another window of this browser (its
// "storage" events, per key) and the save file as another computer left it (the watcher's merge).
import { writePending } from "./pageStore.js";
import { normalizeCharacterEquipment } from "./repairs.js";
import { keyOfCopy, readCopy } from "./localCopy.js";
import { noteFileStamp } from "./fileStamp.js";
import { revisionsOf, startedState } from "./pageCopy.js";
import { sendToFile, storeLocal } from "./copyWrites.js";

/**
 * Takes in a merge with the file as someone else wrote it while the page ran: the merged lists
 * and active id, the changes the file still lacks (`unsent`, as the merge left them), the file's
 * records as read (`file`: { characters, vault }, the bases of later changes). The folder's copy
 * is written; the file only when it lacks part of the merge (`write`).
 */
export function takeOutsideMerge({ characters, vault, activeId, unsent, file, write }) {
  writePending();
  const state = startedState();
  state.characters = characters;
  state.vault = vault;
  if (activeId !== undefined) state.activeId = activeId || null;
  state.unsent = { characters: { ...(unsent?.characters ?? {}) }, vault: { ...(unsent?.vault ?? {}) } };
  state.fileRevisions = { characters: revisionsOf(file?.characters ?? []), vault: revisionsOf(file?.vault ?? []) };
  storeLocal(state);
  if (write) sendToFile(state);
}

/** The ids of changes the save file has not confirmed yet, by list (read-only). */
export const unsentChanges = () => startedState().unsent;

/**
 * A change that another window of this browser made to this folder's copy (its "storage" event
 * names the key): the page takes it, so it builds its next change on it. Answers `{ characters,
 * stored }` (the records as normalised and as stored) or `{ treasureVault }`, or null when nothing
 * is to be taken. Changes this page still had waiting are later than the other window's: they
 * are written instead, and that window takes them in turn.
 */
export function adoptOtherWindowChange(key) {
  const state = startedState();
  const part = keyOfCopy(state.folder, key);
  if (!part || part === "history" || state.memoryOnly) return null;
  if (writePending()) return null;
  let copy;
  try {
    copy = readCopy(state.folder);
  } catch {
    return null;
  }
  if (!copy || copy.unreadableIndex !== undefined) return null;
  // Nothing of this page waits (written above): the other window's index is the newer one, and
  // its unsent changes and the file as it last saw it are this browser's.
  if (part === "index") {
    state.unsent = { characters: { ...copy.unsent.characters }, vault: { ...copy.unsent.vault } };
    noteFileStamp(copy.fileStamp);
  }
  const differs = (a, b) => a.length !== b.length || a.some((record, index) => String(record?.id) !== String(b[index]?.id));
  // An index that changed only its unsent changes (the other window's every click) is taken above.
  if (part === "index" && !differs(copy.characters, state.characters) && !differs(copy.vault, state.vault)) return null;
  const takeVault = part === "vault" || (part === "index" && differs(copy.vault, state.vault) && !differs(copy.characters, state.characters));
  if (takeVault) {
    state.vault = copy.vault;
    return { treasureVault: copy.vault };
  }
  if (copy.characters.length === 0) return null;
  const characters = copy.characters.map(adoptedRecord);
  state.characters = characters;
  return { characters, stored: copy.characters };
}

// Each stored record repaired once: the other window's next change reuses the untouched ones.
const adopted = new WeakMap();
function adoptedRecord(record) {
  let repaired = adopted.get(record);
  if (repaired === undefined) {
    repaired = normalizeCharacterEquipment(record);
    if (record !== null && typeof record === "object") adopted.set(record, repaired);
  }
  return repaired;
}
