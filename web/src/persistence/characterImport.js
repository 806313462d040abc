// A character file taken in: its characters go in front of the roster, through the store, as
// one undo step written before the answer.
import { randomBase36 } from "../rules/core/dice.js";
import { isRecord } from "../rules/core/records.js";
import { importLabel } from "../rules/character/history.js";
import { recordProblem } from "./repairs/fields.js";
import { isKeptRecord } from "./recordIds.js";
import { addLoadNotice, importSetAsideNotice } from "./loadNotices.js";
import { CHARACTERS_NOT_STORED, INVALID_CHARACTER_FILE, normalizeCharacterEquipment, setActiveCharacterId } from "./storage.js";
import { commit, storeRoster } from "./store.js";


/**
 * Adds the characters of a character file in front of the roster, under new ids, the first one
 * active. Answers how many were added; throws with the sentence for the player when the file is
 * not a character file or the characters could not be stored.
 */
export function importCharacters(text) {
  let incoming;
  try {
    const parsed = JSON.parse(text);
    incoming = Array.isArray(parsed) ? parsed : [parsed];
  } catch {
    throw new Error(INVALID_CHARACTER_FILE);
  }
  // Entries that are not records are left out (and counted); the rest must be characters.
  const setAside = incoming.length - incoming.filter(isKeptRecord).length;
  incoming = incoming.filter(isKeptRecord);
  if (incoming.length === 0) throw new Error(INVALID_CHARACTER_FILE);
  if (incoming.some((entry) => !isRecord(entry) || !entry.name || !entry.attributes)) throw new Error(INVALID_CHARACTER_FILE);
  // A record whose fields cannot be repaired is refused with the sentence that says why.
  const problem = incoming.map(recordProblem).find(Boolean);
  if (problem) throw new Error(`Import failed: ${problem}`);
  const now = Date.now();
  let imported;
  try {
    imported = incoming.map((entry, index) =>
      normalizeCharacterEquipment({ ...entry, id: `char_${now}_${index}_${randomBase36(6)}`, updatedAt: now }),
    );
  } catch {
    throw new Error(INVALID_CHARACTER_FILE);
  }
  const result = commit({ roster: [...imported, ...storeRoster()], activeId: imported[0].id, change: importLabel(imported.length), now: true });
  if (!result.ok) throw new Error(CHARACTERS_NOT_STORED);
  setActiveCharacterId(imported[0].id);
  if (setAside > 0) addLoadNotice(importSetAsideNotice(setAside));
  return imported.length;
}

export function importCharactersJson(text) {
  try {
    importCharacters(text);
    return true;
  } catch {
    return false;
  }
}
