// Every record of a list read from outside (the save file, local storage, an import) ends with an
// id of its own: deleting, opening or replacing one by id must never reach another. Entries that
// are not records are set aside for the caller to keep and count.
import { isRecord } from "../rules/core/records.js";
import { randomBase36 } from "../rules/core/dice.js";

/** A record worth keeping: a plain object with at least one member. */
export const isKeptRecord = (value) => isRecord(value) && Object.keys(value).length > 0;

const idKey = (id) => ((typeof id === "string" && id.trim() !== "") || Number.isFinite(id) ? String(id) : null);

export const newCharacterId = (now = Date.now()) => `char_${now}_${randomBase36(4)}`;
export const newVaultId = (now = Date.now()) => `vault_${now}_${randomBase36(6)}`;

/**
 * The list with every entry that is not a record dropped and every missing or repeated id
 * replaced by a fresh one from `makeId` (the first holder of an id keeps it, so references to it
 * still name that record). Answers `records` (the very list given when nothing changed),
 * `dropped` (the entries set aside, in order) and `renamed` (how many records got a new id).
 */
export function withUniqueIds(list, makeId) {
  const entries = Array.isArray(list) ? list : [];
  const taken = new Set();
  const holders = entries.map((entry) => {
    if (!isKeptRecord(entry)) return false;
    const key = idKey(entry.id);
    if (key === null || taken.has(key)) return false;
    taken.add(key);
    return true;
  });
  const records = [];
  const dropped = [];
  let renamed = 0;
  entries.forEach((entry, index) => {
    if (!isKeptRecord(entry)) {
      dropped.push(entry);
      return;
    }
    if (holders[index]) {
      records.push(entry);
      return;
    }
    let id = makeId();
    while (taken.has(id)) id = makeId();
    taken.add(id);
    renamed += 1;
    records.push({ ...entry, id });
  });
  const unchanged = dropped.length === 0 && renamed === 0 && Array.isArray(list);
  return { records: unchanged ? list : records, dropped, renamed };
}

/** A roster read from outside, with unique character ids. */
export const uniqueCharacters = (list) => withUniqueIds(list, newCharacterId);

/** A vault read from outside, with unique entry ids. */
export const uniqueVaultEntries = (list) => withUniqueIds(list, newVaultId);
