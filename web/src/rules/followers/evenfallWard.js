// The Evenfall ward: a warded condition may be passed on to an active Evenfall follower.
import { isRecord, listOf } from "../core/records.js";
import { askNumbered, confirmWith, tell } from "../core/ask.js";
import { dismissedSet, isEvenfallFollower, lower, skillsOf } from "./followerRecord.js";

export const EVENFALL_WARD_CONDITIONS = Object.freeze(["Confused", "Dominated", "Frightened", "Panicked", "Paralyzed", "Shocked"]);

function pickWardFollower(condition, candidates) {
  if (candidates.length === 1) return candidates[0];
  return askNumbered(`Evenfall ward: which Evenfall follower takes ${condition}?`, candidates, {
    label: (pet) => pet.customName || pet.name,
    invalid: "Invalid follower selection.",
  });
}

/**
 * The Evenfall ward: each warded condition the update newly gave the character may be passed on
 * to an active Evenfall follower, after the player picks one and confirms.
 * @param {object|null|undefined} before the record before the update
 * @param {object} after the updated record
 * @returns {object} the updated record, with the conditions moved that the player redirected
 */
export function applyEvenfallWard(before, after) {
  if (!isRecord(before) || !isRecord(after)) return after;
  if (!skillsOf(after).some((skill) => skill.name === "Evenfall ward")) return after;
  const hadBefore = new Set(listOf(before.activeConditions));
  const added = EVENFALL_WARD_CONDITIONS.filter(
    (condition) => listOf(after.activeConditions).includes(condition) && !hadBefore.has(condition),
  );
  let next = after;
  for (const condition of added) {
    const dismissed = dismissedSet(next);
    const candidates = listOf(next.followers).filter(
      (f) => isEvenfallFollower(f) && Number(f.currentHp) > 0 && !dismissed.has(lower(f.id)) && !dismissed.has(lower(f.baseName)),
    );
    if (candidates.length === 0) {
      tell(`Evenfall ward: ${condition} can be redirected to an active Evenfall follower, but none is active.`);
      continue;
    }
    const pet = pickWardFollower(condition, candidates);
    if (!pet) continue;
    if (!confirmWith(`Evenfall ward: Redirect ${condition} to ${pet.customName || pet.name}?`)) continue;
    next = {
      ...next,
      activeConditions: listOf(next.activeConditions).filter((name) => name !== condition),
      followers: listOf(next.followers).map((f) =>
        f === pet ? { ...f, activeConditions: [...listOf(f.activeConditions).filter((name) => name !== condition), condition] } : f,
      ),
    };
  }
  return next;
}
