// What the page tells the player, once and without blocking, about how their data was loaded:
// a damaged save file, a save too large for this browser, entries that were not records. The
// banner under the header shows them until dismissed.

let notices = Object.freeze([]);
const listeners = new Set();

export const getLoadNotices = () => notices;

/** Calls `listener` with the notices on every change; returns the function that stops it. */
export function onLoadNoticesChange(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

function update(next) {
  notices = Object.freeze(next);
  for (const listener of listeners) listener(notices);
}

export function addLoadNotice(text) {
  if (!text || notices.includes(text)) return;
  update([...notices, text]);
}

export function dismissLoadNotice(text) {
  if (notices.includes(text)) update(notices.filter((notice) => notice !== text));
}

const count = (n, one, many) => `${n} ${n === 1 ? one : many}`;
const keptPlace = (keptAs) =>
  keptAs
    ? `the damaged file was kept as saves/backups/${keptAs}`
    : "the damaged file could not be copied to saves/backups, so it is left beside the program as it is";

/** A damaged save file, read as far as it could be. */
export function damagedFileNotice({ characters, vault, keptAs }) {
  if (characters === 0 && vault === 0) {
    return `The save file beside the program was damaged, and nothing could be read from it; ${keptPlace(keptAs)}. The save file is not replaced until you change something.`;
  }
  const held = characters === 0 ? " The save file is not replaced until you change something." : "";
  return `The save file beside the program was damaged. ${count(characters, "character", "characters")} and ${count(vault, "vault item", "vault items")} could be read from it; ${keptPlace(keptAs)}.${held}`;
}

/** A damaged save file while this browser holds a roster of its own, which wins. */
export const damagedFileBrowserCopyNotice = (keptAs) =>
  `The save file beside the program was damaged, so your characters were loaded from this browser's own copy; ${keptPlace(keptAs)}.`;

export const STORAGE_TOO_SMALL =
  "This browser could not keep its own copy of your save (its storage is full or too small for it). The companion works from the save file beside the program, and every change is written there.";

/** Entries of an imported file that were not characters or Vault items. */
export const importSetAsideNotice = (n) =>
  n === 1
    ? "1 entry of the imported file was not a character or Vault item and was left out."
    : `${n} entries of the imported file were not characters or Vault items and were left out.`;

/** Entries of a stored list that were not characters or vault items. */
export function setAsideNotice({ characters, vault, keptIn }) {
  const parts = [];
  if (characters) parts.push(count(characters, "roster entry", "roster entries"));
  if (vault) parts.push(count(vault, "Vault entry", "Vault entries"));
  const where = keptIn.length ? ` Their text was kept in ${keptIn.join(" and in ")}.` : "";
  const one = characters + vault === 1;
  return `${parts.join(" and ")} of your save ${one ? "was not a readable record" : "were not readable records"} and ${one ? "was" : "were"} left out.${where}`;
}
