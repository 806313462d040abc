// The exhaust box beside a skill and the "Use" action that stands for it in the skill's menu:
// what each says it does, and the Poison doses the box brews.
import { BOX_READIES, BOX_USES, POISON_DOSE_ACTION } from "../../data/skillActions.js";
import { listOf } from "../core/records.js";

const nameOf = (skill) => skill?.displayName || skill?.name || "Skill";

/** The box's accessible name and title: what ticking (or unticking) it does. */
export function exhaustBoxName(skill) {
  const name = nameOf(skill);
  if (skill?.exhausted === true) {
    const also = BOX_READIES[skill.name];
    return also ? `Ready ${name}: ${also}` : `Mark ${name} ready`;
  }
  const use = BOX_USES[skill?.name];
  return use ? `Use ${name}: ${use}` : `Mark ${name} exhausted`;
}

/** The menu action that uses the skill as its box does, or null for a box that only marks. */
export function boxUseAction(skill) {
  const use = BOX_USES[skill?.name];
  return use ? { kind: "box", label: `Use (${use})`, cost: 0 } : null;
}

/** Doses left of a brewed Poison, or null when it holds no batch. */
export function poisonDoses(skill) {
  if (skill?.name !== "Poison" || skill.exhausted !== true) return null;
  const doses = Number(skill.poisonDosesRemaining);
  return Number.isFinite(doses) ? Math.max(0, Math.floor(doses)) : 0;
}

export const poisonDoseActions = (skill) => (poisonDoses(skill) === null ? [] : [{ ...POISON_DOSE_ACTION }]);

export const NO_POISON_DOSES = "No Poison doses are left.";

/** One dose of the batch used: the count lowered by 1, never below 0. */
export function usePoisonDose(character, skill) {
  const left = poisonDoses(skill);
  if (!left) return null;
  return {
    ...character,
    skills: listOf(character.skills).map((entry) => (entry?.id === skill.id ? { ...entry, poisonDosesRemaining: left - 1 } : entry)),
  };
}
