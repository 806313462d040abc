// Taking a backup's characters and treasures back in without doubling anything: records are
// matched by id. A backup record whose id is not held now is added (or brought back, when it was
// deleted since); one held with other content is replaced only when the player says so; one held
// as it is changes nothing.

const idOf = (record) => (record !== null && typeof record === "object" ? record.id : undefined);
const hasId = (record) => idOf(record) !== undefined && idOf(record) !== null && idOf(record) !== "";
// What a record holds, whatever the order of its members; the moment it was last written is not
// part of it.
function canonical(value) {
  if (Array.isArray(value)) return `[${value.map(canonical).join(",")}]`;
  if (value === null || typeof value !== "object") return JSON.stringify(value) ?? "null";
  const keys = Object.keys(value).filter((key) => value[key] !== undefined).sort();
  return `{${keys.map((key) => `${JSON.stringify(key)}:${canonical(value[key])}`).join(",")}}`;
}
const contentOf = (record) => {
  if (record === null || typeof record !== "object") return canonical(record);
  const { updatedAt, ...rest } = record;
  return canonical(rest);
};

function planList(mine, theirs, deletedIds = new Set()) {
  const held = new Map(mine.filter(hasId).map((record) => [String(idOf(record)), record]));
  const plan = { add: [], bringBack: [], replace: [], same: 0 };
  const seen = new Set();
  for (const record of theirs) {
    if (!hasId(record)) continue;
    const id = String(idOf(record));
    if (seen.has(id)) continue; // a backup that holds one id twice gives it once
    seen.add(id);
    const current = held.get(id);
    if (!current) (deletedIds.has(id) ? plan.bringBack : plan.add).push(record);
    else if (contentOf(current) === contentOf(record)) plan.same += 1;
    else plan.replace.push([current, record]);
  }
  return plan;
}

/**
 * What taking a backup in would do: for the characters (`characters`) and the vault (`vault`),
 * the records it adds, brings back (their ids in `deletedIds`), replaces ([mine, theirs]) and
 * already holds as they are (`same`, a count).
 */
export function planBackupMerge({ roster, vault, backupCharacters, backupVault, deletedIds }) {
  return {
    characters: planList(roster, backupCharacters, new Set([...(deletedIds ?? [])].map(String))),
    vault: planList(vault, backupVault ?? []),
  };
}

/** True when the player has a choice to make: something held now would be replaced. */
export const mergeNeedsChoice = (plan) => plan.characters.replace.length > 0 || plan.vault.replace.length > 0;

// `mine` with the plan applied: replaced records in their places, new ones after the record
// that comes before them in the backup (at the front when none does).
function mergeList(mine, theirs, plan, replace) {
  const replacing = new Map(replace ? plan.replace.map(([, record]) => [String(idOf(record)), record]) : []);
  const result = mine.map((record) => (hasId(record) && replacing.has(String(idOf(record))) ? replacing.get(String(idOf(record))) : record));
  const incoming = new Set([...plan.add, ...plan.bringBack]);
  let previousId = null;
  for (const record of theirs) {
    if (incoming.has(record)) {
      const at = previousId === null ? -1 : result.findIndex((kept) => hasId(kept) && String(idOf(kept)) === previousId);
      result.splice(at + 1, 0, record);
    }
    if (hasId(record) && result.some((kept) => kept === record || (hasId(kept) && String(idOf(kept)) === String(idOf(record))))) {
      previousId = String(idOf(record));
    }
  }
  return result;
}

/** The roster and vault after the merge; `replace`: whether held records take the backup's content. */
export function applyBackupMerge({ roster, vault, backupCharacters, backupVault }, plan, replace) {
  return {
    roster: mergeList(roster, backupCharacters, plan.characters, replace),
    vault: mergeList(vault, backupVault ?? [], plan.vault, replace),
  };
}

const count = (n, one, many = `${one}s`) => `${n} ${n === 1 ? one : many}`;

/** What the player is told once the merge was made. */
export function mergeMessage(plan, replace) {
  const c = plan.characters;
  const v = plan.vault;
  const replaced = replace ? c.replace.length : 0;
  const kept = replace ? 0 : c.replace.length;
  const parts = [
    `${count(c.add.length, "character")} added`,
    `${c.bringBack.length} brought back`,
    `${replaced} replaced`,
  ];
  if (kept) parts.push(`${kept} kept as you have ${kept === 1 ? "it" : "them"}`);
  const vaultParts = [`${count(v.add.length, "Vault item")} added`];
  if (v.replace.length) vaultParts.push(replace ? `${v.replace.length} replaced` : `${v.replace.length} kept as you have ${v.replace.length === 1 ? "it" : "them"}`);
  return `Restored: ${parts.join(", ")}; ${vaultParts.join(", ")}. Nothing was doubled.`;
}

/** The characters whose deletion the undo history remembers, by id. */
export function deletedCharacterIds(history) {
  const ids = new Set();
  for (const change of [...(history?.undo ?? []), ...(history?.redo ?? [])]) {
    for (const [id, pair] of Object.entries(change?.chars ?? {})) if (pair?.[0] && pair[1] === null) ids.add(id);
  }
  return ids;
}
