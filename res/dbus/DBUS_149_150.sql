/* Struktuur 149-150 */
/* cmd:structure */
