// Fleshgrafting's Battle surgery: the upgrades a character chose for its servants.
import { BATTLE_SURGERY_MAX_UPGRADES, BATTLE_SURGERY_OPTIONS } from "../../data/fleshgrafter.js";
import { listOf } from "../core/records.js";

/**
 * The Battle surgery options that apply to the character's servants, in the order recorded.
 * @param {object} character
 * @returns {object[]} option records; empty without a Battle surgery choice
 */
export function battleSurgeryOptions(character) {
  const chosen = listOf(character?.battleSurgeryUpgrades);
  const options = [];
  for (const id of chosen) {
    const option = BATTLE_SURGERY_OPTIONS.find((candidate) => candidate.id === id);
    if (option && !options.includes(option)) options.push(option);
    if (options.length === BATTLE_SURGERY_MAX_UPGRADES) break;
  }
  return options;
}
