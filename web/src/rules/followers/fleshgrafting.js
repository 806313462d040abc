// The Fleshgrafter's choices: the grafts carried by the Evenfall servants (Battle surgery) and
// the implant in the character's own body (Flesh implant).
import { BATTLE_SURGERY_MAX_UPGRADES, BATTLE_SURGERY_OPTIONS, FLESH_IMPLANT_OPTIONS } from "../../data/fleshgrafter.js";
import { tell } from "../core/ask.js";
import { isRecord } from "../core/records.js";

/** The servants' grafts set to these option ids (at most two, known, distinct). */
export function setBattleSurgery(character, optionIds) {
  const ids = [...new Set(optionIds)];
  if (ids.some((id) => !BATTLE_SURGERY_OPTIONS.some((option) => option.id === id))) {
    tell("Unknown graft.");
    return null;
  }
  if (ids.length > BATTLE_SURGERY_MAX_UPGRADES) {
    tell(`A servant's body takes at most ${BATTLE_SURGERY_MAX_UPGRADES} grafts.`);
    return null;
  }
  return { ...character, battleSurgeryUpgrades: ids };
}

/** The implant replaced by the chosen one; null for an unknown choice. */
export function setFleshImplant(character, implantId) {
  const option = FLESH_IMPLANT_OPTIONS.find((candidate) => candidate.id === implantId);
  if (!isRecord(character) || !option) {
    tell("Choose an implant.");
    return null;
  }
  return { ...character, fleshImplant: { id: option.id, name: option.name, effectText: option.effectText } };
}
