// Kept for the module path other documents name; the screen lives in equipment/.
export { EquipmentShopModal, default } from "./equipment/EquipmentShopModal.js";
