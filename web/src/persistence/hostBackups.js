// The dated backups the program keeps of its save file: listing them and taking one back in,
// matched by id, so nothing is ever doubled: what the roster and the vault lack is added (or
// brought back), what they hold otherwise is replaced only when the player says so.
import { backupFromJson } from "./backups.js";
import { normalizeCharacterEquipment } from "./storage.js";
import { commit, storeActiveId, storeRoster, storeVault } from "./store.js";
import { loadHistory } from "./history.js";
import { HOST_UNREACHABLE_REASON } from "./saveStatus.js";
import { restoreLabel } from "../rules/character/history.js";
import { applyDerivedStats } from "../rules/character/pipeline.js";
import { applyBackupMerge, deletedCharacterIds, mergeMessage, mergeNeedsChoice, planBackupMerge } from "../rules/character/mergeBackup.js";
import { randomBase36 } from "../rules/core/dice.js";

export const RESTORE_TITLE = "Restore from Backup";
export const RESTORE_BUTTON_TITLE = "Take back the characters and Vault items of one of the program's dated backups (nothing is doubled)";
export const RESTORE_INTRO = "Choose a backup to take back its characters and Vault items. What you hold already is never doubled.";
export const RESTORE_CHOICES = Object.freeze({ replace: "Replace those", keep: "Keep mine, add the rest", cancel: "Cancel" });
export const NOTHING_TO_RESTORE = "This backup holds nothing that you do not hold already.";
export const NO_BACKUPS = "No backups yet: the companion keeps one before it replaces the save file, at most every 10 minutes.";
export const LOADING_BACKUPS = "Looking for backups…";
export const UNREADABLE_BACKUP = "Unreadable: this backup cannot be imported.";
export const listFailed = (reason) => `The backups could not be listed: ${reason}.`;
export const restoreFailed = (reason) => `Import failed: ${reason}`;
const UNREADABLE_LIST = "the program's answer could not be read";
const READ_FAILED = "the backup could not be read from the program.";

async function reasonOf(response) {
  try {
    const reply = await response.json();
    if (reply && typeof reply.error === "string" && reply.error) return reply.error.replace(/\.$/, "");
  } catch {
    // Not JSON: the status says what happened.
  }
  return `the program answered with status ${response.status}`;
}

const isText = (value) => typeof value === "string" && value !== "";
const isCount = (value) => Number.isInteger(value) && value >= 0;

// One entry of the list as the dialog shows it; an entry of a wrong shape counts as unreadable.
function entryOf(raw) {
  if (!raw || typeof raw !== "object" || !isText(raw.name)) return null;
  const entry = { name: raw.name, savedAt: isText(raw.savedAt) ? raw.savedAt : null, size: isCount(raw.size) ? raw.size : null };
  if (raw.unreadable === true || !isCount(raw.characters)) return { ...entry, unreadable: true };
  return { ...entry, characters: raw.characters, unreadable: false };
}

/** The program's backups, newest first; throws with the sentence for the player. */
export async function listBackups() {
  let response;
  try {
    response = await globalThis.fetch("/__backups", { method: "GET", headers: { Accept: "application/json" } });
  } catch {
    throw new Error(listFailed(HOST_UNREACHABLE_REASON));
  }
  if (!response.ok) throw new Error(listFailed(await reasonOf(response)));
  let reply;
  try {
    reply = await response.json();
  } catch {
    throw new Error(listFailed(UNREADABLE_LIST));
  }
  if (!reply || !Array.isArray(reply.backups)) throw new Error(listFailed(UNREADABLE_LIST));
  return reply.backups.map(entryOf).filter(Boolean);
}

/** How a backup's moment, size and characters read in the list. */
export function describeBackup(entry, locale) {
  const when = entry.savedAt && !Number.isNaN(Date.parse(entry.savedAt))
    ? new Date(entry.savedAt).toLocaleString(locale, { dateStyle: "medium", timeStyle: "short" })
    : "unknown time";
  const size = entry.size === null ? "" : entry.size < 1024 ? `${entry.size} bytes` : `${(entry.size / 1024).toFixed(1)} KB`;
  const parts = [when, size];
  if (!entry.unreadable) parts.push(`${entry.characters} character${entry.characters === 1 ? "" : "s"}`);
  return parts.filter(Boolean).join(" · ");
}

/** The named backup's text from the program; throws with the sentence for the player. */
export async function fetchBackup(name) {
  let response;
  try {
    response = await globalThis.fetch(`/__backup?name=${encodeURIComponent(name)}`, { method: "GET" });
  } catch {
    throw new Error(restoreFailed(`${HOST_UNREACHABLE_REASON}.`));
  }
  if (!response.ok) throw new Error(restoreFailed(`${await reasonOf(response)}.`));
  try {
    return await response.text();
  } catch {
    throw new Error(restoreFailed(READ_FAILED));
  }
}

// A backup's record as the roster holds it: repaired and with its derived values; one without an
// id gets a fresh one, so it is added rather than lost.
const asHeld = (character) =>
  applyDerivedStats(normalizeCharacterEquipment(
    character.id === undefined || character.id === null || character.id === ""
      ? { ...character, id: `char_${Date.now()}_${randomBase36(4)}` }
      : character,
  ));

/**
 * What taking a backup's text in would do, before anything changes: { backup, plan, needsChoice }
 * (the backup's characters and treasures, what each would add, bring back or replace, and whether
 * the player must choose). A full backup or the old bare list of characters; throws with the
 * sentence for the player.
 */
export function prepareRestore(text) {
  let parsed;
  try {
    parsed = JSON.parse(text);
  } catch {
    throw new Error(restoreFailed("this backup is not a readable save file."));
  }
  let backup;
  try {
    backup = Array.isArray(parsed) ? backupFromJson(JSON.stringify({ characters: parsed, treasureVault: [] })) : backupFromJson(text);
  } catch (error) {
    throw new Error(restoreFailed(error.message));
  }
  const held = {
    backupCharacters: backup.characters.map(asHeld),
    backupVault: Array.isArray(parsed) ? [] : backup.treasureVault,
  };
  const plan = planBackupMerge({
    roster: storeRoster(), vault: storeVault(), ...held, deletedIds: deletedCharacterIds(loadHistory()),
  });
  return { backup: held, plan, needsChoice: mergeNeedsChoice(plan) };
}

const restoredCount = (plan, replace) =>
  plan.characters.add.length + plan.characters.bringBack.length + (replace ? plan.characters.replace.length : 0);

/**
 * Takes a prepared backup in as one undo step; `replace`: whether records held with other content
 * take the backup's. Answers the player's message; throws with the sentence when storage refused it.
 */
export function applyRestore({ backup, plan }, replace) {
  const merged = applyBackupMerge({ roster: storeRoster(), vault: storeVault(), ...backup }, plan, replace);
  const result = commit({
    roster: merged.roster, vault: merged.vault, activeId: storeActiveId(), change: restoreLabel(restoredCount(plan, replace)), now: true,
  });
  if (!result.ok) throw new Error(restoreFailed(result.message ?? "this browser's storage refused the restored characters (it may be full). Nothing was changed."));
  return mergeMessage(plan, replace);
}

/** Whether a plan changes anything at all. */
export const restoreChangesSomething = (plan, replace) =>
  restoredCount(plan, replace) > 0 || plan.vault.add.length > 0 || (replace && plan.vault.replace.length > 0);
